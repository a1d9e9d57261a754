// The settings page: it opens without changing anything, binds typed keys
// to play actions one key to one action, and steps the volume by the
// arrow keys with one cue per step.

#include "controls/SmallCheckbox.h"
#include "controls/cKeyDisplay.h"
#include "framework/Slider.h"
#include "gamewindow/PagesTestSupport.h"

namespace {

class SettingsPage : public PagesTest {
 protected:
  std::array<int32_t, 6> Keys() const {
    using namespace PreferenceVariables;
    return {iKeyMoveLeft,  iKeyRotateLeft, iKeyRotateRight,
            iKeyMoveRight, iKeyStepDown,   iKeyDropDown};
  }
  std::array<int32_t, 6> ShownKeys() const {
    std::array<int32_t, 6> keys{};
    for (size_t i = 0; i < 6; ++i) keys[i] = win->cKeyInput[i]->GetKey();
    return keys;
  }
  // Clicks a key display and types a key into it.
  void TypeInto(size_t display, int qtKey, const QString& text) {
    Click(win->cKeyInput[display], 10, 10);
    ASSERT_TRUE(win->cKeyInput[display]->HasFocus());
    Key(qtKey, text);
  }
};

TEST_F(SettingsPage, OpeningChangesNothingAndPlaysNothing) {
  using namespace PreferenceVariables;
  // Settings unlike the page's fresh controls, and a volume outside the slider.
  struct Row {
    bool ghost, sound, spatial, update;
    int32_t volume;
  };
  // clang-format off
  const Row rows[] = {
      {true,  true,  true,  true,  50},
      {false, true,  false, false, 0},
      {true,  true,  false, true,  100},
      {false, false, true,  false, 7},
  };
  // clang-format on
  StartGame();
  Board().ShowGhost = true;
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "volume " << row.volume);
    bShowGhost = row.ghost;
    bSoundEffects = row.sound;
    bSoundEffectsSpatial = row.spatial;
    bSoftwareUpdateCheckOnStartup = row.update;
    iEffectsVolume = row.volume;
    iKeyRotateLeft = 0;  // an action without a key
    const auto keys = Keys();
    const int cues = CuePlays("mp");
    win->ShowSettings();
    EXPECT_EQ(Keys(), keys);
    EXPECT_EQ(ShownKeys(), keys);
    EXPECT_EQ(bShowGhost, row.ghost);
    EXPECT_EQ(bSoundEffects, row.sound);
    EXPECT_EQ(bSoundEffectsSpatial, row.spatial);
    EXPECT_EQ(bSoftwareUpdateCheckOnStartup, row.update);
    EXPECT_EQ(iEffectsVolume, row.volume);
    EXPECT_EQ(CuePlays("mp"), cues);
    EXPECT_TRUE(Board().ShowGhost);
    // The controls show the settings.
    EXPECT_EQ(win->chkDropGuide->Value(), row.ghost);
    EXPECT_EQ(win->chkSoundEffects->Value(), row.sound);
    EXPECT_EQ(win->chkSFXSpatial->Value(), row.spatial);
    EXPECT_EQ(win->chkSoftwaeUpdateCheck->Value(), row.update);
    EXPECT_EQ(win->sldEffectVolume->Value(), std::clamp(row.volume, 1, 100));
    EXPECT_FALSE(win->bLoading);
    EXPECT_TRUE(Focused(win->btnOK));
    EXPECT_EQ(win->cOverlayTitle->Text(), "Settings");
    win->HideOverlay();
  }
}

TEST_F(SettingsPage, TheCheckboxesCarryTheirCaptionsAndStoreAtOnce) {
  using namespace PreferenceVariables;
  StartGame();
  win->ShowSettings();
  struct Row {
    SmallCheckbox* TestWindow::*box;
    const char* caption;
    bool* setting;
  };
  // clang-format off
  const Row rows[] = {
      {&TestWindow::chkSoundEffects,       "Sound Effects",     &bSoundEffects},
      {&TestWindow::chkSFXSpatial,         "Spatial",           &bSoundEffectsSpatial},
      {&TestWindow::chkDropGuide,          "Show Drop Ghost",   &bShowGhost},
      {&TestWindow::chkSoftwaeUpdateCheck, "Check for Updates", &bSoftwareUpdateCheckOnStartup},
  };
  // clang-format on
  for (const Row& row : rows) {
    SmallCheckbox* box = (*win).*row.box;
    SCOPED_TRACE(row.caption);
    EXPECT_EQ(box->Caption(), row.caption);
    for (int i = 0; i < 2; ++i) {
      const bool was = *row.setting;
      Click(box, 5, 5);
      EXPECT_EQ(box->Value(), !was);
      EXPECT_EQ(*row.setting, !was);
    }
  }
  // The drop guide follows on the board at once.
  Click(win->chkDropGuide, 5, 5);
  EXPECT_EQ(Board().ShowGhost, bShowGhost);
  Click(win->chkDropGuide, 5, 5);
  EXPECT_EQ(Board().ShowGhost, bShowGhost);
  // OK and the close box keep every change and leave the game paused.
  const bool sound = bSoundEffects = !bSoundEffects;
  Click(win->btnOK, 5, 5);
  EXPECT_FALSE(win->cOverlay->Visible());
  EXPECT_TRUE(win->bPaused);
  EXPECT_EQ(bSoundEffects, sound);
}

// The page from the keyboard: Tab walks the key displays, the boxes, the
// slider and the buttons in the page's order, a focused box or slider shows
// its ring, and the space bar toggles a box just clicked instead of pressing OK.
TEST_F(SettingsPage, TabWalksThePageAndSpaceTogglesAClickedBox) {
  using namespace PreferenceVariables;
  StartGame();
  Click(win->btnSettings, 10, 10);
  ASSERT_TRUE(win->cOverlay->Visible());
  ASSERT_EQ(win->overlayPage->Value(), winGame::PageSettings);

  const std::vector<std::pair<const char*, Control*>> order = {
      {"move left", win->cKeyInput[0]},
      {"move right", win->cKeyInput[3]},
      {"rotate left", win->cKeyInput[1]},
      {"rotate right", win->cKeyInput[2]},
      {"drop", win->cKeyInput[5]},
      {"step down", win->cKeyInput[4]},
      {"Sound Effects", win->chkSoundEffects},
      {"Spatial", win->chkSFXSpatial},
      {"Show Drop Ghost", win->chkDropGuide},
      {"volume", win->sldEffectVolume},
      {"Check for Updates", win->chkSoftwaeUpdateCheck},
      {"Reset Keys", win->btnResetKeys},
      {"OK", win->btnOK}};
  // The ring: the highlight along the control's top edge.
  auto ringShown = [](Control* c) {
    const QImage shot = c->Widget()->grab().toImage();
    const QColor ring = c->Widget()->palette().color(QPalette::Highlight);
    const QColor top = shot.pixelColor(shot.width() / 2, 1);
    return std::abs(top.red() - ring.red()) + std::abs(top.green() - ring.green()) +
               std::abs(top.blue() - ring.blue()) <
           60;
  };
  EXPECT_FALSE(ringShown(win->chkSoundEffects));
  EXPECT_FALSE(ringShown(win->sldEffectVolume));
  SystemClick(win->cKeyInput[0], 10, 10);
  for (size_t i = 0; i < order.size(); ++i) {
    SCOPED_TRACE(order[i].first);
    ASSERT_TRUE(Focused(order[i].second));
    if (dynamic_cast<SmallCheckbox*>(order[i].second) || order[i].second == win->sldEffectVolume) {
      EXPECT_TRUE(ringShown(order[i].second));
    }
    if (i + 1 < order.size()) Key(Qt::Key_Tab, "\t");
  }
  EXPECT_FALSE(ringShown(win->chkSoundEffects));
  EXPECT_FALSE(ringShown(win->sldEffectVolume));
  // What a player sees of the focused slider.
  win->sldEffectVolume->SetFocus();
  SaveShot("page_settings_volume_focused");

  // As a new player tries it: a click on a box, then the space bar.
  const std::pair<SmallCheckbox*, bool*> boxes[] = {
      {win->chkSoundEffects, &bSoundEffects},
      {win->chkSFXSpatial, &bSoundEffectsSpatial},
      {win->chkDropGuide, &bShowGhost},
      {win->chkSoftwaeUpdateCheck, &bSoftwareUpdateCheckOnStartup}};
  for (const auto& [box, setting] : boxes) {
    SCOPED_TRACE(box->Caption());
    const bool was = *setting;
    SystemClick(box, 5, 5);
    EXPECT_TRUE(Focused(box));
    EXPECT_EQ(*setting, !was);
    Space();
    EXPECT_TRUE(win->cOverlay->Visible());
    EXPECT_EQ(box->Value(), was);
    EXPECT_EQ(*setting, was);
  }
}

TEST_F(SettingsPage, ATypedKeyBelongsToOneActionAtMost) {
  // Displays by index: 0 move left, 1 rotate left, 2 rotate right,
  // 3 move right, 4 step down, 5 drop. Defaults 28, 30, 31, 29, 32, 100.
  struct Row {
    const char* what;
    size_t display;
    int qtKey;
    const char* text;
    std::array<int32_t, 6> keys;
  };
  // clang-format off
  const Row rows[] = {
      {"a free letter",            0, Qt::Key_A,     "a",  {97, 30, 31, 29, 32, 100}},
      {"the drop key",             0, Qt::Key_D,     "d",  {100, 30, 31, 29, 32, 0}},
      {"a shifted letter",         0, Qt::Key_D,     "D",  {100, 30, 31, 29, 32, 0}},
      {"its own key",              1, Qt::Key_Up,    "",   {28, 30, 31, 29, 32, 100}},
      {"the move-right arrow",     1, Qt::Key_Right, "",   {28, 29, 31, 0, 32, 100}},
      {"space to drop",            5, Qt::Key_Space, " ",  {28, 30, 31, 29, 0, 32}},
      {"a digit to step down",     4, Qt::Key_7,     "7",  {28, 30, 31, 29, 55, 100}},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    DefaultSettings();
    win->ShowSettings();
    TypeInto(row.display, row.qtKey, row.text);
    EXPECT_EQ(ShownKeys(), row.keys);
    EXPECT_EQ(Keys(), row.keys);
    win->HideOverlay();
  }
}

TEST_F(SettingsPage, BackspaceClearsOnScreenUntilTheNextTypedKey) {
  using namespace PreferenceVariables;
  win->ShowSettings();
  TypeInto(1, Qt::Key_Backspace, "\b");
  EXPECT_EQ(win->cKeyInput[1]->GetKey(), 0);
  EXPECT_EQ(iKeyRotateLeft, 30);
  // Reopening shows the stored key again.
  win->ShowSettings();
  EXPECT_EQ(win->cKeyInput[1]->GetKey(), 30);
  TypeInto(1, Qt::Key_Delete, "\x7F");
  TypeInto(2, Qt::Key_Q, "q");
  EXPECT_EQ(iKeyRotateLeft, 0);
  EXPECT_EQ(iKeyRotateRight, 113);
  // Reset Keys brings every default back with the page still open.
  Click(win->btnResetKeys, 5, 5);
  EXPECT_EQ(Keys(), (std::array<int32_t, 6>{28, 30, 31, 29, 32, 100}));
  EXPECT_EQ(ShownKeys(), Keys());
  EXPECT_TRUE(win->cOverlay->Visible());
  EXPECT_EQ(win->overlayPage->Value(), winGame::PageSettings);
}

TEST_F(SettingsPage, ArrowKeysStepTheVolumeByTenWithOneCueEach) {
  struct Row {
    int32_t from;
    int qtKey;
    int32_t to;
    int cues;
  };
  // clang-format off
  const Row rows[] = {
      {50,  Qt::Key_Left,  40,  1},
      {50,  Qt::Key_Right, 60,  1},
      {5,   Qt::Key_Left,  1,   1},
      {95,  Qt::Key_Right, 100, 1},
      {1,   Qt::Key_Left,  1,   0},
      {100, Qt::Key_Right, 100, 0},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << row.from << (row.qtKey == Qt::Key_Left ? " left" : " right"));
    PreferenceVariables::iEffectsVolume = row.from;
    win->ShowSettings();
    win->sldEffectVolume->SetFocus();
    const int cues = CuePlays("mp");
    Key(row.qtKey, {});
    EXPECT_EQ(win->sldEffectVolume->Value(), row.to);
    EXPECT_EQ(PreferenceVariables::iEffectsVolume, row.to);
    EXPECT_EQ(CuePlays("mp") - cues, row.cues);
    win->HideOverlay();
  }
  // With sound effects off the step is silent but still stored.
  PreferenceVariables::bSoundEffects = false;
  PreferenceVariables::iEffectsVolume = 50;
  win->ShowSettings();
  win->sldEffectVolume->SetFocus();
  const int cues = CuePlays("mp");
  Key(Qt::Key_Right, {});
  EXPECT_EQ(PreferenceVariables::iEffectsVolume, 60);
  EXPECT_EQ(CuePlays("mp"), cues);
}

class SettingsDrawn : public SettingsPage, public testing::WithParamInterface<int> {
 protected:
  SettingsDrawn() { scale = GetParam(); }
};

TEST_P(SettingsDrawn, TheVolumeGlyphAndTheRules) {
  const int m = GetParam();
  win->ShowSettings();
  SaveShot("page_settings_scale" + std::to_string(m));
  // The glyph: white on clear, filling the little canvas's height or width.
  const QImage glyph = Shown(win->cVolumeIcon);
  ASSERT_EQ(glyph.width(), 12 * m);
  const QRect box = LightBox(glyph, 0xC0);
  ASSERT_TRUE(box.isValid());
  EXPECT_GE(box.width(), 9 * m);
  EXPECT_GE(box.height(), 7 * m);
  EXPECT_EQ(qAlpha(glyph.pixel(glyph.width() - 1, 0)), 0);
  ASSERT_TRUE(win->pVolumeIcon);
  // Etched rules: white over black.
  for (Canvas* rule : {win->cSettingsDiv, win->cSettingsDiv1}) {
    const QImage r = Shown(rule);
    const int x = r.width() / 2;
    EXPECT_GT(qGray(r.pixel(x, 0)), 0xE0);
    EXPECT_LT(qGray(r.pixel(x, r.height() - 1)), 0x20);
    EXPECT_EQ(qAlpha(r.pixel(x, r.height() - 1)), 255);
  }
}

INSTANTIATE_TEST_SUITE_P(Scale, SettingsDrawn, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                           return "x" + std::to_string(info.param);
                         });

}  // namespace
