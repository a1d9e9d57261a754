// Alt alone and with a letter in every state of play: during a game the
// keys stay with the game; elsewhere a lone Alt hands them to the menu bar.

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <functional>

#include "app/AppTestSupport.h"
#include "controls/SelectAllEditField.h"

namespace {

// Each row reaches its state from a fresh start, sends a lone Alt and then Right, and at the end
// checks that Alt+F opens the File menu in every state.
TEST_F(AppTest, ALoneAltHandsTheKeysToTheMenuBarOnlyOutsidePlay) {
  struct Row {
    const char* state;
    std::function<void(AppTest&)> reach;
    bool playing;
  };
  // clang-format off
  const Row rows[] = {
      {"the start screen",              [](AppTest&) {},                                        false},
      {"a game, the board focused",     [](AppTest& t) { t.StartGame(); },                      true},
      {"a game, the window focused",    [](AppTest& t) { t.StartGame(); t.Win().SetFocus(); },  true},
      {"a game, a button focused",      [](AppTest& t) { t.StartGame();
                                                         t.Win().btnNewGame->SetFocus(); },     true},
      {"the paused screen",             [](AppTest& t) { t.StartGame();
                                                         // Ctrl+P pauses the game just started, leaving the
                                                         // paused screen.
                                                         t.drive->Key(Qt::Key_P, Qt::ControlModifier); }, false},
      {"a page over a game",            [](AppTest& t) { t.StartGame(); t.Win().ShowSettings(); }, false},
      {"the new game's page",           [](AppTest& t) { t.Win().ShowNewGame(); },              false},
      {"the name entry",                [](AppTest& t) { t.StartGame();
                                                         t.Win().ShowHighscores(true); },       false},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.state);
    Start();
    row.reach(*this);
    ASSERT_EQ(Win().IsGameRunning() && !Win().cOverlay->Visible(), row.playing);
    // The search starts at the top-level window, so the bar is found even if Win().Widget() is a
    // child of it.
    QMenuBar* bar = Win().Widget()->window()->findChild<QMenuBar*>();
    ASSERT_TRUE(bar && bar->isVisible());
    QMenu* file = nullptr;
    for (QAction* a : bar->actions()) {
      if (a->text() == "&File") file = a->menu();
    }
    ASSERT_NE(file, nullptr);
    // These values are taken before the keys are sent, so the else branch can show that nothing
    // they control changed.
    const bool paused = Win().bPaused;
    const bool page = Win().cOverlay->Visible();
    const int32_t pageShown = Win().overlayPage->Value();
    const std::string name = Win().editAddScore->Text();
    // The piece is put at column 8, so a Right that reaches the board gives 9 and one taken by the
    // bar leaves 8.
    BoardAccess::SetPiece(Board(), GameCanvas::kCorner3, 8, 5);

    drive->LoneAlt();
    EXPECT_EQ(bar->hasFocus(), !row.playing);
    EXPECT_EQ(bar->activeAction() != nullptr, !row.playing);
    // With the bar holding the keys, these letters must be swallowed rather than typed into the
    // name field or sent to the board.
    if (!row.playing) drive->Type("dt");  // letters of no menu
    drive->Key(Qt::Key_Right);
    if (row.playing) {
      EXPECT_EQ(BoardAccess::X(Board()), 9);
      EXPECT_TRUE(Win().IsGameRunning());
    } else {
      // The menu bar took them: nothing resumed, turned, opened or closed,
      // and no text was typed.
      EXPECT_EQ(BoardAccess::X(Board()), 8);
      EXPECT_EQ(Win().bPaused, paused);
      EXPECT_FALSE(Board().IsRotated);
      EXPECT_EQ(Win().cOverlay->Visible(), page);
      EXPECT_EQ(Win().overlayPage->Value(), pageShown);
      EXPECT_EQ(Win().editAddScore->Text(), name);
      // Escape leaves the bar, so no action is active before Alt+F is sent.
      drive->Key(Qt::Key_Escape);
      EXPECT_EQ(bar->activeAction(), nullptr);
    }

    drive->Key(Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), file);
    file->close();
    // Both are reset so that the next row's Start() builds a new application.
    drive.reset();
    app.reset();
  }
}

}  // namespace
