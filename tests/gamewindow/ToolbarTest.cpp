// The toolbar: what each button opens, the pause button's icon by play
// state and scale, its green tint while a game waits paused, and the
// keyboard's way to the buttons, which a running game keeps for itself.

#include "gamewindow/PagesTestSupport.h"

namespace {

class Toolbar : public PagesTest, public testing::WithParamInterface<int> {
 protected:
  Toolbar() { scale = GetParam(); }

  // The pause button as rendered, in backing pixels, before its mask.
  QImage PauseBody() {
    win->btnPause->Refresh();
    win->btnPause->PaintNow();
    EXPECT_TRUE(win->btnPause->pBuffer);
    return win->btnPause->pBuffer->ImageForReading().copy();
  }
};

// Before the first game the glyph shows whatever the opening left in
// bPaused (a start that took no saved game pauses the fresh one).
enum class Glyph { Pause, Play, AsPaused };

TEST_P(Toolbar, ThePauseButtonFollowsThePlayState) {
  const int m = GetParam();
  struct Row {
    const char* state;
    std::function<void(Toolbar&)> reach;
    bool enabled;
    Glyph glyph;
    bool tinted;
  };
  // clang-format off
  const Row rows[] = {
      {"before the first game", [](Toolbar&) {},                                           false, Glyph::AsPaused, false},
      {"a game runs",           [](Toolbar& t) { t.StartGame(); Clock::Advance(500); },     true,  Glyph::Pause, false},
      {"paused by the button",  [](Toolbar& t) { t.Click(t.win->btnPause, 12, 12); },       true,  Glyph::Play,  true},
      {"resumed by the button", [](Toolbar& t) { t.Click(t.win->btnPause, 12, 12); },       true,  Glyph::Pause, false},
      {"paused by a page",      [](Toolbar& t) { t.win->ShowSettings(); },                  true,  Glyph::Play,  true},
      {"after game over",       [](Toolbar& t) { t.Click(t.win->btnPause, 12, 12);
                                                 t.win->GameView_GameOver(t.Board()); },   false, Glyph::Pause, false},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.state);
    row.reach(*this);
    EXPECT_EQ(win->btnPause->Enabled(), row.enabled);
    const Glyph glyph = row.glyph != Glyph::AsPaused ? row.glyph
                        : win->bPaused               ? Glyph::Play
                                                     : Glyph::Pause;
    const QImage body = PauseBody();
    ASSERT_EQ(body.width(), 24 * m);
    SaveShot(std::string("toolbar_pause_") + (glyph == Glyph::Play ? "play" : "pause") +
             (row.tinted ? "_tinted" : "") + "_scale" + std::to_string(m));
    // The middle of the button: inside the play triangle, between the
    // pause bars.
    const QRgb centre = body.pixel(12 * m, 12 * m);
    if (glyph == Glyph::Play) {
      EXPECT_GT(qGray(centre), 0xE8);
    } else {
      EXPECT_LT(qGray(centre), 0xA0);
    }
    // The pause glyph's left bar.
    if (glyph == Glyph::Pause) {
      EXPECT_GT(qGray(body.pixel(9 * m, 12 * m)), 0xE8);
    }
    // The body near the top edge: grey, or grey under a green veil.
    const QColor top(body.pixel(12 * m, 3 * m));
    if (row.tinted) {
      EXPECT_GT(top.green() - top.red(), 20) << top.name().toStdString();
      EXPECT_EQ(top.red(), top.blue());
    } else {
      EXPECT_EQ(top.green(), top.red()) << top.name().toStdString();
    }
  }
}

TEST_P(Toolbar, IconButtonsShowTheirArtAndNewGameItsCaption) {
  const int m = GetParam();
  // Every icon is a white glyph inside its button, its extent about the
  // button's middle; the new-game button shows white caption text.
  for (cButtonBlack* button : {win->btnHighscoresSmall, win->btnSettings, win->btnInfo}) {
    SCOPED_TRACE(button->Name);
    const QImage shown = Shown(button);
    const QRect glyph = LightBox(shown, 0xE0);
    ASSERT_TRUE(glyph.isValid());
    EXPECT_GE(glyph.width(), 4 * m);
    EXPECT_GE(glyph.height(), 8 * m);
    // At scale 2 the art is fitted into 0.42 of the button.
    EXPECT_LE(glyph.width(), (m == 1 ? 15 : 21));
    EXPECT_NEAR(glyph.center().x(), shown.width() / 2.0, 1.5 * m);
    EXPECT_NEAR(glyph.center().y(), shown.height() / 2.0, 1.5 * m);
  }
  const QImage caption = Shown(win->btnNewGame);
  const QRect text = LightBox(caption, 0xE0);
  ASSERT_TRUE(text.isValid());
  EXPECT_GT(text.width(), 50 * m);
}

TEST_P(Toolbar, EachButtonOpensItsPage) {
  struct Row {
    cButtonBlack* TestWindow::*button;
    int32_t page;
    const char* title;
  };
  // clang-format off
  const Row rows[] = {
      {&TestWindow::btnNewGame,         winGame::PageNewGameSetup, "New Game Setup"},
      {&TestWindow::btnHighscoresSmall, winGame::PageHighscores,   "Highscores"},
      {&TestWindow::btnSettings,        winGame::PageSettings,     "Settings"},
      {&TestWindow::btnInfo,            winGame::PageAbout,        "About"},
  };
  // clang-format on
  for (const Row& row : rows) {
    cButtonBlack* button = (*win).*row.button;
    SCOPED_TRACE(button->Name);
    win->HideOverlay();
    Click(button, 10, 10);
    EXPECT_TRUE(win->cOverlay->Visible());
    EXPECT_EQ(win->overlayPage->Value(), row.page);
    EXPECT_EQ(win->cOverlayTitle->Text(), row.title);
  }
  // The highscores button always opens the list, never the name field.
  EXPECT_TRUE(win->highscores.size() == 1 && !win->highscores[0].add);
}

class ToolbarFocus : public PagesTest {
 public:
  // The toolbar button that has the keyboard focus, if any.
  cButtonBlack* FocusedButton() {
    for (cButtonBlack* b : {win->btnNewGame, win->btnPause, win->btnHighscoresSmall,
                            win->btnSettings, win->btnInfo}) {
      if (Focused(b)) return b;
    }
    return nullptr;
  }
  bool ShiftTab() { return Key(Qt::Key_Backtab, {}, Qt::ShiftModifier); }
};

TEST_F(ToolbarFocus, WhileAGameRunsThePlayKeysReachItWhateverHasTheFocus) {
  struct Focus {
    const char* name;
    std::function<void(ToolbarFocus&)> move;
    bool onBoard;  // the board keeps the focus
  };
  // clang-format off
  const Focus focuses[] = {
      {"Tab",                                [](ToolbarFocus& t) { t.Key(Qt::Key_Tab, "\t"); },                 true},
      {"Shift+Tab",                          [](ToolbarFocus& t) { t.ShiftTab(); },                             true},
      {"Tab, Tab, Shift+Tab",                [](ToolbarFocus& t) { t.Key(Qt::Key_Tab, "\t");
                                                                   t.Key(Qt::Key_Tab, "\t"); t.ShiftTab(); }, true},
      {"Tab once the window took the focus", [](ToolbarFocus& t) { t.win->SetFocus(); t.Key(Qt::Key_Tab, "\t"); }, false},
      {"a toolbar button given the focus",   [](ToolbarFocus& t) { t.win->btnNewGame->SetFocus(); },          false},
  };
  const struct {
    const char* name;
    int qtKey;
    const char* text;
    int32_t dx, dy;
  } keys[] = {
      {"Space",  Qt::Key_Space,  " ",  0, 2},
      {"Return", Qt::Key_Return, "\r", 0, 0},
      {"Left",   Qt::Key_Left,   "",   -1, 0},
      {"Right",  Qt::Key_Right,  "",   1, 0},
  };
  // clang-format on
  for (const Focus& focus : focuses) {
    for (const auto& key : keys) {
      SCOPED_TRACE(testing::Message() << focus.name << ", then " << key.name);
      win->HideOverlay();
      StartGame();
      ASSERT_TRUE(win->IsGameRunning());
      BoardAccess::SetPiece(Board(), GameCanvas::kCorner3, 8, 5);
      const int pages = win->newGamePages;
      focus.move(*this);
      if (focus.onBoard) {
        EXPECT_TRUE(Focused(win->GameView));
      }
      if (std::string(focus.name).rfind("Tab", 0) == 0) {
        EXPECT_EQ(FocusedButton(), nullptr);
      }
      Key(key.qtKey, key.text);
      Clock::Advance(20);
      EXPECT_FALSE(win->cOverlay->Visible());
      EXPECT_EQ(win->newGamePages, pages);
      EXPECT_TRUE(win->IsGameRunning());
      EXPECT_EQ(BoardAccess::X(Board()), 8 + key.dx);
      EXPECT_EQ(Board().mCurrentY, 5 + key.dy);
    }
  }
}

TEST_F(ToolbarFocus, OnTheStartAndPausedScreensTabReachesTheToolbarAndSpacePressesIt) {
  struct Row {
    const char* screen;
    std::function<void(ToolbarFocus&)> reach;
  };
  // clang-format off
  const Row rows[] = {
      {"start screen",  [](ToolbarFocus&) {}},
      {"paused screen", [](ToolbarFocus& t) { t.StartGame(); t.Click(t.win->btnPause, 12, 12); }},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.screen);
    row.reach(*this);
    ASSERT_FALSE(win->IsGameRunning());
    const bool paused = win->bPaused;
    win->GameView->SetFocus();
    // From the board the chain wraps to its first button.
    Key(Qt::Key_Tab, "\t");
    EXPECT_EQ(FocusedButton(), win->btnNewGame);
    Key(Qt::Key_Tab, "\t");
    ShiftTab();
    EXPECT_EQ(FocusedButton(), win->btnNewGame);
    // The focus keys resume nothing and open nothing.
    EXPECT_EQ(win->bPaused, paused);
    EXPECT_FALSE(win->cOverlay->Visible());
    const int pages = win->newGamePages;
    Space();
    EXPECT_EQ(win->newGamePages, pages + 1);
    EXPECT_EQ(win->overlayPage->Value(), winGame::PageNewGameSetup);
    EXPECT_FALSE(win->IsGameRunning());
    win->HideOverlay();
  }
}

// Wherever the focus was (the board after a pause from the keyboard, the
// window after the window came back to the front, nothing, a button), every
// stop that Tab and Shift+Tab reach is a toolbar button, in the toolbar's
// order round and round, and it shows the focus; Space then presses it.
TEST_F(ToolbarFocus, EveryStopOfTheFocusKeysShowsItAndSpacePressesIt) {
  struct Screen {
    const char* name;
    std::function<void(ToolbarFocus&)> reach;
    std::vector<cButtonBlack*> stops;
  };
  TestWindow& w = *win;
  // One window: the start screen, then a game paused.
  const Screen screens[] = {
      // The pause button is off there.
      {"start screen",
       [](ToolbarFocus&) {},
       {w.btnNewGame, w.btnHighscoresSmall, w.btnSettings, w.btnInfo}},
      {"paused screen",
       [](ToolbarFocus& t) {
         t.StartGame();
         t.win->PauseGame();
       },
       {w.btnNewGame, w.btnPause, w.btnHighscoresSmall, w.btnSettings, w.btnInfo}},
  };
  struct Start {
    std::string name;
    std::function<void()> give;
    int at;  // the stop it is, -1 for none
  };
  // The page each button opens; the pause button resumes the game instead.
  auto pressed = [&](cButtonBlack* b) {
    if (b == w.btnPause) return w.IsGameRunning() && !w.cOverlay->Visible();
    const int32_t page = b == w.btnNewGame           ? winGame::PageNewGameSetup
                         : b == w.btnHighscoresSmall ? winGame::PageHighscores
                         : b == w.btnSettings        ? winGame::PageSettings
                                                     : winGame::PageAbout;
    return !w.IsGameRunning() && w.cOverlay->Visible() && w.overlayPage->Value() == page;
  };
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.name);
    screen.reach(*this);
    ASSERT_FALSE(win->IsGameRunning());
    const int n = static_cast<int>(screen.stops.size());
    std::vector<Start> starts = {
        {"the board", [&] { w.GameView->SetFocus(); }, -1},
        {"the window", [&] { w.SetFocus(); }, -1},
        {"nothing",
         [] {
           if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
         },
         -1},
    };
    for (int i = 0; i < n; ++i) {
      starts.push_back({screen.stops[i]->Name, [b = screen.stops[i]] { b->SetFocus(); }, i});
    }
    // How each control looks without the focus.
    starts[2].give();
    std::map<Control*, QImage> plain;
    for (const auto& c : win->Controls()) {
      if (auto* canvas = dynamic_cast<Canvas*>(c.get())) plain[c.get()] = Shown(canvas);
    }
    for (const Start& start : starts) {
      for (bool forward : {true, false}) {
        SCOPED_TRACE(testing::Message()
                     << (forward ? "Tab" : "Shift+Tab") << " from " << start.name);
        start.give();
        int at = start.at;
        for (int step = 0; step <= n; ++step) {
          if (forward) {
            Key(Qt::Key_Tab, "\t");
            at = at < 0 ? 0 : (at + 1) % n;
          } else {
            ShiftTab();
            at = at < 0 ? n - 1 : (at + n - 1) % n;
          }
          Control* stop = win->FocusedControl();
          auto* canvas = dynamic_cast<Canvas*>(stop);
          ASSERT_NE(canvas, nullptr) << "step " << step << ": the focus is on no control";
          EXPECT_NE(Shown(canvas), plain[stop])
              << "step " << step << ": " << stop->Name << " shows no focus";
          // The rest of the walk would only repeat a wrong turn.
          if (stop != screen.stops[at]) {
            ADD_FAILURE() << "step " << step << ": " << stop->Name << " in place of "
                          << screen.stops[at]->Name;
            break;
          }
        }
        // The first stop from the start, then Space.
        start.give();
        if (forward) {
          Key(Qt::Key_Tab, "\t");
        } else {
          ShiftTab();
        }
        cButtonBlack* first = screen.stops[start.at < 0 ? (forward ? 0 : n - 1)
                                                        : (start.at + (forward ? 1 : n - 1)) % n];
        Space();
        Clock::Advance(20);
        EXPECT_TRUE(pressed(first)) << first->Name << " was not pressed";
        win->HideOverlay();
        if (win->IsGameRunning()) win->PauseGame();
        ASSERT_FALSE(win->IsGameRunning());
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scale, Toolbar, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                           return "x" + std::to_string(info.param);
                         });

}  // namespace
