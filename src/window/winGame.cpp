// The game window's construction: its own properties, every control in its
// fixed order with its designer values, the timers, and the binding of each
// event to the handler named after the control and the event.

#include "window/winGame.h"

#include "board/GameCanvas.h"
#include "controls/EmbossStaticText.h"
#include "controls/SelectAllEditField.h"
#include "controls/SmallCheckbox.h"
#include "controls/SmallPopupBlack.h"
#include "controls/cButtonBlack.h"
#include "controls/cDoubleBufferCanvas.h"
#include "controls/cKeyDisplay.h"
#include "framework/AppInfo.h"
#include "framework/Canvas.h"
#include "framework/PagePanel.h"
#include "framework/Slider.h"

namespace {

// Where the overlay frame stands at creation: the page controls' places are
// given relative to it.
constexpr int kFrameLeft = 586;
// A page control's x and y are added to these two, so a PageButton at 242,205 stands at 828,256 in
// the window. cOverlayTitle and btnCancelOverlay are placed in plain window numbers instead.
constexpr int kFrameTop = 51;

// Adds a T through window.Add, names it and gives it window coordinates. The members below keep
// the pointer it returns.
template <class T>
T* Make(Window& window, const char* name, int left, int top, int width, int height) {
  T* control = window.Add<T>();
  control->Name = name;
  control->SetBounds(left, top, width, height);
  return control;
}

// x and y are relative to the frame, so cSettingNote at 17,32 lands at 603,83. size and align are
// passed to TextSize and Align unchanged.
EmbossStaticText* Label(Window& window, const char* name, int x, int y, int width, int height,
                        const std::string& text, int32_t size, int32_t align) {
  auto* label = Make<EmbossStaticText>(window, name, kFrameLeft + x, kFrameTop + y, width, height);
  label->TextSize = size;
  label->Align = align;
  label->SetText(text);
  return label;
}

// Placement works as in Label. Every caller passes true for defaultButton except btnStartNewGame
// and btnResetKeys.
cButtonBlack* PageButton(Window& window, const char* name, int x, int y, int width, int height,
                         const std::string& caption, bool defaultButton) {
  auto* button = Make<cButtonBlack>(window, name, kFrameLeft + x, kFrameTop + y, width, height);
  button->SetCaption(caption);
  button->DefaultButton = defaultButton;
  return button;
}

// The settings page's boxes take the keyboard, with a focus ring, so the
// space bar can toggle them.
SmallCheckbox* PageCheckbox(Window& window, const char* name, int x, int y, int width, int height) {
  auto* box = Make<SmallCheckbox>(window, name, kFrameLeft + x, kFrameTop + y, width, height);
  box->SetAcceptFocus(true);
  box->UseFocusRing = true;
  return box;
}

}  // namespace

// Window properties come first, then the controls, the timers, and last the bindings of the
// window's own events, so every control and timer member exists by the time those are bound.
winGame::winGame() {
  SetTitle(AppInfo::kName);
  HasBackColor = true;
  BackColor = Color::RGB(0, 0, 0);
  // Minimum and initial size are both 463 by 336, so the window opens at its smallest and can only
  // grow, up to 32000 a side.
  SetMinimumSize(463, 336);
  SetMaximumSize(32000, 32000);
  SetSize(463, 336);
  MakeControls();
  MakeTimers();
  BindWindowEvents();
}

// The timers are held through the unique pointers MakeTimers makes, so they are destroyed along
// with the window's members.
winGame::~winGame() = default;

// Tab order is set explicitly through TabIndex on each control, so the creation order below does
// not decide it. Every handler is bound through a lambda that captures this.
void winGame::MakeControls() {
  Window& w = *this;

  // The board sits at y 36, below the top row of buttons, which ends at y 30 (6 plus 24).
  GameView = Make<GameCanvas>(w, "GameView", 0, 36, 300, 300);
  GameView->TabIndex = 12;
  GameView->FieldWidth = 20;
  GameView->FieldHeight = 20;
  GameView->BoardWidth = 300;
  GameView->BoardHeight = 300;
  // The lambdas capture this and read GameView when the event fires, so each handler gets whatever
  // canvas that member points to at that moment.
  GameView->RowsCleared.Bind([this](int32_t rows) { GameView_RowsCleared(*GameView, rows); });
  GameView->GameOver.Bind([this] { GameView_GameOver(*GameView); });
  GameView->PieceLanded.Bind([this] { GameView_PieceLanded(*GameView); });
  GameView->Open.Bind([this] { GameView_Open(*GameView); });
  GameView->ScoreboardNeedsUpdate.Bind([this] { GameView_ScoreboardNeedsUpdate(*GameView); });
  GameView->BoardBackPaint.Bind([this](Graphics& g) { GameView_BoardBackPaint(*GameView, g); });
  GameView->BackgroundPaint.Bind([this](Graphics& g) { GameView_BackgroundPaint(*GameView, g); });
  GameView->NewLevel.Bind([this] { GameView_NewLevel(*GameView); });
  // IsRunning, ForbidFlattenPiece and MouseDown return the handler's answer to the canvas; the
  // other bindings only notify.
  GameView->IsRunning.Bind([this] { return GameView_IsRunning(*GameView); });
  GameView->ForbidFlattenPiece.Bind([this] { return GameView_ForbidFlattenPiece(*GameView); });
  GameView->MouseMove.Bind([this](int x, int y) { GameView_MouseMove(*GameView, x, y); });
  GameView->DrawOverlay.Bind([this](Graphics& g) { GameView_DrawOverlay(*GameView, g); });
  GameView->MouseDown.Bind([this](int x, int y) { return GameView_MouseDown(*GameView, x, y); });
  GameView->Painted.Bind([this](Graphics& g) { GameView_Painted(*GameView, g); });

  // The scoreboard stands 32 pixels right of the board, which ends at x 300.
  cScoreBoard = Make<Canvas>(w, "cScoreBoard", 332, 46, 100, 100);
  cScoreBoard->TabIndex = 9;
  cScoreBoard->Paint.Bind([this](Graphics& g) { cScoreBoard_Paint(g); });

  // Hidden at creation, in the scoreboard's column, 18 pixels below it (the scoreboard ends at 46
  // plus 100, which is 146).
  cNewLevel = Make<cDoubleBufferCanvas>(w, "cNewLevel", 332, 164, 100, 100);
  cNewLevel->TabIndex = 4;
  cNewLevel->SetVisible(false);
  cNewLevel->Paint.Bind([this](Graphics& g) { cNewLevel_Paint(g); });

  // Placed in window numbers, 7 left of and 25 above the overlay frame's corner at 586,51. Tab
  // index 200 is higher than every other one set here, so it comes last.
  btnCancelOverlay = Make<cButtonBlack>(w, "btnCancelOverlay", 579, 26, 16, 16);
  btnCancelOverlay->TabIndex = 200;
  btnCancelOverlay->SetVisible(false);
  btnCancelOverlay->Action.Bind([this] { btnCancelOverlay_Action(); });
  btnCancelOverlay->PaintBuffer.Bind([this](Graphics& g) { btnCancelOverlay_PaintBuffer(g); });
  btnCancelOverlay->RequestIcon.Bind([this](int32_t m) { return btnCancelOverlay_RequestIcon(m); });

  // The three small buttons at 375, 403 and 431 are 28 apart and locked to the right. The last one
  // ends at 455, 8 short of the 463-wide window.
  btnHighscoresSmall = Make<cButtonBlack>(w, "btnHighscoresSmall", 375, 6, 24, 24);
  btnHighscoresSmall->LockRight = true;
  btnHighscoresSmall->TabIndex = 3;
  btnHighscoresSmall->SetHelpTag("Highscores");
  btnHighscoresSmall->Action.Bind([this] { btnHighscoresSmall_Action(); });
  btnHighscoresSmall->RequestIcon.Bind(
      [this](int32_t m) { return btnHighscoresSmall_RequestIcon(m); });

  btnInfo = Make<cButtonBlack>(w, "btnInfo", 431, 6, 24, 24);
  btnInfo->LockRight = true;
  btnInfo->TabIndex = 5;
  btnInfo->SetCaption("Info");
  // The help tag is built from AppInfo::kName, the same name the constructor gives the title.
  btnInfo->SetHelpTag(std::string("About ") + AppInfo::kName);
  btnInfo->Action.Bind([this] { btnInfo_Action(); });
  btnInfo->RequestIcon.Bind([this](int32_t m) { return btnInfo_RequestIcon(m); });

  btnNewGame = Make<cButtonBlack>(w, "btnNewGame", 7, 8, 100, 20);
  btnNewGame->TabIndex = 0;
  btnNewGame->SetCaption("New Game...");
  btnNewGame->SetHelpTag("Start a New Game");
  btnNewGame->Action.Bind([this] { btnNewGame_Action(); });
  btnNewGame->PaintBuffer.Bind([this](Graphics& g) { btnNewGame_PaintBuffer(g); });

  btnPause = Make<cButtonBlack>(w, "btnPause", 113, 6, 24, 24);
  btnPause->TabIndex = 1;
  // Disabled at creation, so it cannot be clicked until something enables it.
  btnPause->SetEnabled(false);
  btnPause->SetHelpTag("Pause/Resume Gameplay");
  btnPause->Action.Bind([this] { btnPause_Action(); });
  btnPause->PaintBuffer.Bind([this](Graphics& g) { btnPause_PaintBuffer(g); });
  btnPause->RequestIcon.Bind([this](int32_t m) { return btnPause_RequestIcon(m); });

  btnSettings = Make<cButtonBlack>(w, "btnSettings", 403, 6, 24, 24);
  btnSettings->LockRight = true;
  btnSettings->TabIndex = 4;
  btnSettings->SetCaption("Settings...");
  btnSettings->SetHelpTag("Settings");
  btnSettings->Action.Bind([this] { btnSettings_Action(); });
  btnSettings->RequestIcon.Bind([this](int32_t m) { return btnSettings_RequestIcon(m); });

  // Its top, 348, lies below the window's initial height of 336, and it is hidden as well.
  cGrowHandle = Make<Canvas>(w, "cGrowHandle", 439, 348, 23, 17);
  cGrowHandle->LockLeft = true;
  cGrowHandle->LockTop = true;
  cGrowHandle->TabIndex = 11;
  cGrowHandle->SetVisible(false);
  cGrowHandle->Open.Bind([this] { cGrowHandle_Open(); });
  cGrowHandle->MouseDown.Bind([this](int x, int y) { return cGrowHandle_MouseDown(x, y); });

  // The overlay starts at x 586, past the window's initial width of 463, and is hidden; it is 342
  // by 238.
  cOverlay = Make<Canvas>(w, "cOverlay", kFrameLeft, kFrameTop, 342, 238);
  cOverlay->TabIndex = 46;
  cOverlay->SetVisible(false);
  cOverlay->Paint.Bind([this](Graphics& g) { cOverlay_Paint(g); });

  // Inset 4 and 3 into cOverlay and parented to it, with cOverlay's tab index. It starts on the
  // settings page.
  overlayPage = Make<PagePanel>(w, "overlayPage", kFrameLeft + 4, kFrameTop + 3, 331, 232);
  overlayPage->SetParent(cOverlay);
  overlayPage->TabIndex = 46;
  overlayPage->SetValue(PageSettings);

  // onPage calls overlayPage->AddToPage, so the page controls can only be made after overlayPage
  // exists.
  MakePageControls();

  // In window numbers: 23 right of the frame's left edge and 26 above its top, and also hidden at
  // creation.
  cOverlayTitle = Make<EmbossStaticText>(w, "cOverlayTitle", 609, 25, 342, 16);
  cOverlayTitle->TabIndex = 6;
  cOverlayTitle->TextSize = 12;
  cOverlayTitle->Align = 0;
  cOverlayTitle->SetVisible(false);
}

// Every control made here is placed relative to the overlay frame and handed to one page of
// overlayPage, together with its tab index.
void winGame::MakePageControls() {
  Window& w = *this;
  // Labels and drawn parts mostly get tab 0. The inputs get the higher numbers that set their
  // order within a page.
  auto onPage = [this](Control* control, int32_t page, int32_t tab) {
    overlayPage->AddToPage(*control, page);
    control->TabIndex = tab;
  };

  // btnOK, btnOK1 and btnOK2 share one place, 242,205 from the frame, each on its own page.
  btnOK = PageButton(w, "btnOK", 242, 205, 84, 24, "OK", true);
  onPage(btnOK, PageSettings, 19);
  btnOK->Action.Bind([this] { btnOK_Action(); });

  chkDropGuide = PageCheckbox(w, "chkDropGuide", 200, 129, 126, 19);
  onPage(chkDropGuide, PageSettings, 14);
  chkDropGuide->Open.Bind([this] { chkDropGuide_Open(); });
  chkDropGuide->Action.Bind([this] { chkDropGuide_Action(); });

  btnOK1 = PageButton(w, "btnOK1", 242, 205, 84, 24, "OK", true);
  onPage(btnOK1, PageAbout, 21);
  btnOK1->Action.Bind([this] { btnOK1_Action(); });

  // Controls that are neither labels nor buttons add the frame offset themselves.
  cInfo = Make<Canvas>(w, "cInfo", kFrameLeft + 13, kFrameTop + 26, 313, 50);
  onPage(cInfo, PageAbout, 0);
  cInfo->Paint.Bind([this](Graphics& g) { cInfo_Paint(g); });
  cInfo->MouseMove.Bind([this](int x, int y) { cInfo_MouseMove(x, y); });
  cInfo->MouseDown.Bind([this](int x, int y) { return cInfo_MouseDown(x, y); });

  cHighscore = Make<Canvas>(w, "cHighscore", kFrameLeft + 15, kFrameTop + 22, 310, 150);
  onPage(cHighscore, PageHighscores, 0);
  cHighscore->Paint.Bind([this](Graphics& g) { cHighscore_Paint(g); });

  btnOK2 = PageButton(w, "btnOK2", 242, 205, 84, 24, "OK", true);
  onPage(btnOK2, PageHighscores, 29);
  btnOK2->Action.Bind([this] { btnOK2_Action(); });

  // Hidden at creation and limited to 15 characters. cCurrentScore, made next, sits on the same
  // row at 178, 250 from the frame's left, and is also hidden.
  editAddScore =
      Make<SelectAllEditField>(w, "editAddScore", kFrameLeft + 15, kFrameTop + 178, 219, 22);
  onPage(editAddScore, PageHighscores, 24);
  editAddScore->SetVisible(false);
  editAddScore->SetLimitText(15);
  editAddScore->SetTextFont("System");

  cCurrentScore = Make<Canvas>(w, "cCurrentScore", kFrameLeft + 250, kFrameTop + 178, 75, 20);
  onPage(cCurrentScore, PageHighscores, 1);
  cCurrentScore->SetVisible(false);
  cCurrentScore->Paint.Bind([this](Graphics& g) { cCurrentScore_Paint(g); });

  btnNewGame2 = PageButton(w, "btnNewGame2", 13, 208, 101, 20, "New Game...", true);
  onPage(btnNewGame2, PageAbout, 20);
  btnNewGame2->Action.Bind([this] { btnNewGame2_Action(); });

  cSettingNote = Label(w, "cSettingNote", 17, 32, 304, 19,
                       "Select the board size and level you'd like.", 0, 1);
  onPage(cSettingNote, PageNewGameSetup, 0);

  // On the new-game page the tab indices run 60, 61, 62: popBoardSize, popLevelStart, then this
  // button.
  btnStartNewGame = PageButton(w, "btnStartNewGame", 226, 197, 95, 24, "Start Game", false);
  onPage(btnStartNewGame, PageNewGameSetup, 62);
  btnStartNewGame->Action.Bind([this] { btnStartNewGame_Action(); });

  cSettingNoteSmall = Label(w, "cSettingNoteSmall", 17, 95, 304, 18,
                            "Smaller boards lead to faster gameplay.", 11, 1);
  onPage(cSettingNoteSmall, PageNewGameSetup, 0);

  chkSoundEffects = PageCheckbox(w, "chkSoundEffects", 18, 129, 93, 19);
  onPage(chkSoundEffects, PageSettings, 12);
  chkSoundEffects->Open.Bind([this] { chkSoundEffects_Open(); });
  chkSoundEffects->Action.Bind([this] { chkSoundEffects_Action(); });

  cVolumeIcon = Make<Canvas>(w, "cVolumeIcon", kFrameLeft + 19, kFrameTop + 158, 12, 10);
  // Sits just left of the slider: 19 plus 12 ends at 31, and the slider starts at 36. Its Paint
  // binding hands the canvas itself to the handler.
  cVolumeIcon->Index = 0;
  onPage(cVolumeIcon, PageSettings, 0);
  cVolumeIcon->Paint.Bind([this](Graphics& g) { cVolumeIcon_Paint(*cVolumeIcon, g); });

  btnClear = PageButton(w, "btnClear", 13, 208, 66, 20, "OK", true);
  onPage(btnClear, PageHighscores, 26);
  btnClear->Action.Bind([this] { btnClear_Action(); });
  btnClear->Open.Bind([this] { btnClear_Open(); });

  btnMoreInfo = PageButton(w, "btnMoreInfo", 149, 207, 85, 20, "OK", true);
  onPage(btnMoreInfo, PageHighscores, 27);
  btnMoreInfo->Open.Bind([this] { btnMoreInfo_Open(); });
  btnMoreInfo->Action.Bind([this] { btnMoreInfo_Action(); });

  // The two carriage returns leave an empty line between the two sentences.
  Canvas2 = Label(w, "Canvas2", 13, 80, 313, 80,
                  "Use the keyboard to move and rotate the shapes to fill as many rows as "
                  "possible.\r\rEach time rows are cleared, the board will rotate to the side "
                  "with the darkened edge.",
                  0, 0);
  onPage(Canvas2, PageAbout, 0);
  // These are the column labels above the key displays. Move, at x 21 and 64 wide, spans the
  // displays at 21 and 55.
  Canvas2112 = Label(w, "Canvas2112", 21, 100, 64, 15, "Move", 9, 1);
  onPage(Canvas2112, PageSettings, 0);
  Canvas2113 = Label(w, "Canvas2113", 259, 100, 60, 15, "Nudge", 9, 1);
  onPage(Canvas2113, PageSettings, 0);
  Canvas21111 = Label(w, "Canvas21111", 200, 100, 30, 15, "Drop", 9, 1);
  onPage(Canvas21111, PageSettings, 0);

  // The six key displays, one per play key, told apart by their index.
  struct KeyPlace {
    // All six displays share the name cKeyInput, and x counts from the frame's left. The list is
    // not in index order, but tab follows x: 6 at x 21 up to 11 at x 259.
    int32_t index, x, width, tab;
  };
  for (const KeyPlace& k :
       {KeyPlace{4, 259, 60, 11}, KeyPlace{0, 21, 30, 6}, KeyPlace{2, 146, 30, 9},
        KeyPlace{3, 55, 30, 7}, KeyPlace{1, 112, 30, 8}, KeyPlace{5, 200, 30, 10}}) {
    // All sit at y 65 from the frame and are 30 high. Only the index-4 display is 60 wide, under
    // the Nudge label of the same width.
    auto* display =
        Make<cKeyDisplay>(w, "cKeyInput", kFrameLeft + k.x, kFrameTop + 65, k.width, 30);
    display->Index = k.index;
    display->HandleInput = true;
    onPage(display, PageSettings, k.tab);
    // display is captured by value, so each handler call names the display whose key changed.
    display->KeyChange.Bind([this, display](int32_t key) { cKeyInput_KeyChange(*display, key); });
    // Each of the indices 0 to 5 is listed once, so each of those slots receives exactly one
    // display.
    cKeyInput[static_cast<size_t>(k.index)] = display;
  }

  // A 2-pixel line at y 121, between the key row and the checkboxes at 129. cSettingsDiv1 below
  // does the same at 188.
  cSettingsDiv = Make<Canvas>(w, "cSettingsDiv", kFrameLeft + 10, kFrameTop + 121, 319, 2);
  onPage(cSettingsDiv, PageSettings, 1);
  cSettingsDiv->Open.Bind([this] { cSettingsDiv_Open(); });
  cSettingsDiv->Paint.Bind([this](Graphics& g) { cSettingsDiv_Paint(g); });

  btnResetKeys = PageButton(w, "btnResetKeys", 159, 207, 75, 20, "Reset Keys", false);
  btnResetKeys->SetHelpTag("Reset the Keys");
  onPage(btnResetKeys, PageSettings, 18);
  btnResetKeys->Action.Bind([this] { btnResetKeys_Action(); });

  Canvas21121 = Label(w, "Canvas21121", 112, 100, 64, 15, "Rotate", 9, 1);
  onPage(Canvas21121, PageSettings, 0);

  // Sits between chkSoundEffects (x 18 to 111) and chkDropGuide at 200, in the same row at 129.
  chkSFXSpatial = PageCheckbox(w, "chkSFXSpatial", 115, 129, 57, 19);
  chkSFXSpatial->SetHelpTag(
      "Pan the sounds relative to the position of the current piece on the board");
  onPage(chkSFXSpatial, PageSettings, 13);
  chkSFXSpatial->Open.Bind([this] { chkSFXSpatial_Open(); });
  chkSFXSpatial->Action.Bind([this] { chkSFXSpatial_Action(); });

  // The two row titles on the new-game page draw their text in white through the custom color.
  cSettingNote1 = Label(w, "cSettingNote1", 53, 72, 73, 19, "Board Size", 11, 2);
  cSettingNote1->UseCustomTextColor = true;
  cSettingNote1->TextColor = Color::RGB(255, 255, 255);
  onPage(cSettingNote1, PageNewGameSetup, 0);
  cSettingNote11 = Label(w, "cSettingNote11", 53, 127, 73, 19, "Level", 11, 2);
  cSettingNote11->UseCustomTextColor = true;
  cSettingNote11->TextColor = Color::RGB(255, 255, 255);
  onPage(cSettingNote11, PageNewGameSetup, 0);
  cSettingNoteSmall1 = Label(w, "cSettingNoteSmall1", 17, 150, 304, 18,
                             "More levels will be enabled as you reach them.", 11, 1);
  onPage(cSettingNoteSmall1, PageNewGameSetup, 0);

  // On the bottom row at 208, left of btnResetKeys at 159.
  chkSoftwaeUpdateCheck = PageCheckbox(w, "chkSoftwaeUpdateCheck", 18, 208, 127, 19);
  chkSoftwaeUpdateCheck->SetHelpTag("Check for Updates at Startup");
  onPage(chkSoftwaeUpdateCheck, PageSettings, 17);
  chkSoftwaeUpdateCheck->Open.Bind([this] { chkSoftwaeUpdateCheck_Open(); });
  chkSoftwaeUpdateCheck->Action.Bind([this] { chkSoftwaeUpdateCheck_Action(); });

  cSettingsDiv1 = Make<Canvas>(w, "cSettingsDiv1", kFrameLeft + 10, kFrameTop + 188, 319, 2);
  onPage(cSettingsDiv1, PageSettings, 2);
  cSettingsDiv1->Open.Bind([this] { cSettingsDiv1_Open(); });
  cSettingsDiv1->Paint.Bind([this](Graphics& g) { cSettingsDiv1_Paint(g); });

  Canvas211211 = Label(w, "Canvas211211", 32, 44, 272, 15, "Click the keys to configure.", 9, 1);
  onPage(Canvas211211, PageSettings, 3);

  // Unlike popLevelStart, it binds an Open handler as well as Change.
  popBoardSize =
      Make<SmallPopupBlack>(w, "popBoardSize", kFrameLeft + 130, kFrameTop + 70, 155, 20);
  popBoardSize->AutoRefresh = false;
  onPage(popBoardSize, PageNewGameSetup, 60);
  popBoardSize->Open.Bind([this] { popBoardSize_Open(); });
  popBoardSize->Change.Bind([this] { popBoardSize_Change(); });

  popLevelStart =
      Make<SmallPopupBlack>(w, "popLevelStart", kFrameLeft + 130, kFrameTop + 125, 87, 20);
  popLevelStart->AutoRefresh = false;
  onPage(popLevelStart, PageNewGameSetup, 61);
  popLevelStart->Change.Bind([this] { popLevelStart_Change(); });

  // Range 1 to 100; the arrow keys step 1 and page steps are 10. Its KeyDown binding returns the
  // handler's answer.
  sldEffectVolume = Make<Slider>(w, "sldEffectVolume", kFrameLeft + 36, kFrameTop + 154, 135, 23);
  sldEffectVolume->SetMinimum(1);
  sldEffectVolume->SetMaximum(100);
  sldEffectVolume->SetValue(0);
  sldEffectVolume->SetLineStep(1);
  sldEffectVolume->SetPageStep(10);
  sldEffectVolume->SetLiveScroll(false);
  // It takes the arrow keys, so it shows when it has them, as the boxes do.
  sldEffectVolume->UseFocusRing = true;
  sldEffectVolume->LockLeft = true;
  sldEffectVolume->LockTop = true;
  onPage(sldEffectVolume, PageSettings, 15);
  sldEffectVolume->ValueChanged.Bind([this] { sldEffectVolume_ValueChanged(); });
  sldEffectVolume->KeyDown.Bind(
      [this](const std::string& key) { return sldEffectVolume_KeyDown(key); });
}

// Each timer is created off, so none fires until a handler turns it on; periods are in
// milliseconds.
void winGame::MakeTimers() {
  auto make = [](int period, std::function<void()> action) {
    auto timer = std::make_unique<Timer>(period, Timer::kModeOff);
    timer->Action.Bind(std::move(action));
    return timer;
  };
  // GameClock ticks every 400; tmrStartUpTimer below has the shortest period, 1.
  GameClock = make(400, [this] { GameClock_Action(); });
  tmrAutoHideCursor = make(2000, [this] { tmrAutoHideCursor_Action(); });
  tmrFullscreenToggleMenubar = make(250, [this] { tmrFullscreenToggleMenubar_Action(); });
  tmrNewGame = make(10, [this] { tmrNewGame_Action(); });
  tmrNewLevelTimeout = make(4000, [this] { tmrNewLevelTimeout_Action(); });
  tmrStartUpTimer = make(1, [this] { tmrStartUpTimer_Action(); });
  tmrWindowResize = make(100, [this] { tmrWindowResize_Action(); });
  tmrAnimateRotate = make(10, [this] { tmrAnimateRotate_Action(); });
  tmrAnimateDrop = make(10, [this] { tmrAnimateDrop_Action(); });
  // Ten ticks, rounded up to whole milliseconds.
  tmrHighscoreAfterClear = make(167, [this] { tmrHighscoreAfterClear_Action(); });
  tmrPrepareTurn = make(200, [this] { tmrPrepareTurn_Action(); });
  tmrPrepareFullScreen = make(200, [this] { tmrPrepareFullScreen_Action(); });
}

// KeyPreview, HoldsKeyboard, KeyDown, MouseDown and MouseWheel return their handler's answer to
// the window; Open, Resized, Resizing and MouseMove only notify.
void winGame::BindWindowEvents() {
  Open.Bind([this] { Event_Open(); });
  Resized.Bind([this] { Event_Resized(); });
  Resizing.Bind([this] { Event_Resizing(); });
  KeyPreview.Bind([this](const std::string& key) { return Event_KeyPreview(key); });
  HoldsKeyboard.Bind([this] { return Event_HoldsKeyboard(); });
  KeyDown.Bind([this](const std::string& key) { return Event_KeyDown(key); });
  MouseDown.Bind([this](int x, int y) { return Event_MouseDown(x, y); });
  MouseMove.Bind([this](int x, int y) { Event_MouseMove(x, y); });
  MouseWheel.Bind([this](int x, int y, int dx, int dy) { return Event_MouseWheel(x, y, dx, dy); });
  // The rest of the window's events are bound by BindLifecycleEvents, after these.
  BindLifecycleEvents();
}
