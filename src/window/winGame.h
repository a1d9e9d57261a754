#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/Picture.h"
#include "framework/Timer.h"
#include "framework/Window.h"

class Canvas;
class GameCanvas;
class LocalNotificationCenter;
class MenuItem;
class Graphics;
class PagePanel;
class Slider;
class cButtonBlack;
class cDoubleBufferCanvas;
class cKeyDisplay;
class EmbossStaticText;
class SelectAllEditField;
class SmallCheckbox;
class SmallPopupBlack;
struct HighscoreEntry;

// The game window: the board, the toolbar, the side panels, the overlay
// frame with its pages, and the play that runs on the board. Its methods
// live in two places: construction, layout, panels and overlay in window/,
// the play handlers in play/.
class winGame : public Window {
 public:
  winGame();
  ~winGame() override;

  // Values of overlayPage.
  static constexpr int32_t PageSettings = 0;
  static constexpr int32_t PageAbout = 1;
  static constexpr int32_t PageHighscores = 2;
  static constexpr int32_t PageNewGameSetup = 4;
  // Height of the toolbar band along the top.
  static constexpr int32_t ToolbarStrip = 35;
  // The window's bounds are stored under this key of the window-bounds records.
  static constexpr const char* BoundsKey = "gameWindow";

  // --- Play state ---
  // What the window is doing is not one variable: it is these flags read
  // together with the game clock, the board and the pause button. Play
  // stands at one of four stages, and only these combinations occur:
  //
  //   stage         GameClock  bPaused  GameView Running  btnPause  bStartupOverlay
  //   start screen  off        either   true              disabled  true
  //   running       on         false    true              enabled   false
  //   paused        off        true     true              enabled   false
  //   game over     off        false    false             disabled  false
  //
  // On the start screen bPaused is true when the opening paused the
  // start-up game (every start but one that found no saved game at all);
  // the start lines show all the same. The other flags, beside the stage:
  // - bAnimatingBoard(): a board turn or a hard drop runs, never both; clock
  //   ticks and keys wait meanwhile. A turn can run at any stage ("t", or the
  //   last clear of a game that ended); a hard drop starts only while running
  //   and goes on to its landing row when the game is paused meanwhile.
  // - bHighscoreAfterClear: only at game over, when the landing that ended
  //   the game also filled rows: set until their blink is scored and the
  //   highscores show.
  // - bResizing(): the resize grip is dragged, at any stage; clock ticks wait.
  // - bMinimizing: inside DoMinimize's pass of the event loop.
  // - bClosing: from the close request on, at any stage; it never clears.
  // - bLoading: while ShowSettings fills the settings page, whose controls'
  //   actions then change no setting.
  bool bPaused = false;
  bool bStartupOverlay = false;
  bool bHighscoreAfterClear = false;
  bool bMinimizing = false;
  bool bClosing = false;
  bool bLoading = false;
  bool bAnimatingBoard() const {
    return tmrAnimateRotate->Mode() != Timer::kModeOff || tmrAnimateDrop->Mode() != Timer::kModeOff;
  }
  bool bResizing() const { return tmrWindowResize->Mode() != Timer::kModeOff; }

  // --- Member properties ---
  PicturePtr pVolumeIcon;
  std::vector<int32_t> iKeyWasDownTicks;
  std::vector<int32_t> iKeyWasDownKey;
  int32_t AboutURLX = 0, AboutURLY = 0, AboutURLW = 0, AboutURLH = 0;
  int32_t MouseDownX = 0, MouseDownY = 0;
  PicturePtr pPauseBack;
  bool bHighscoreToNewGameOnOK = false;
  PicturePtr pOverlayBackdrop;
  double dSourceRot = 0, dDestRot = 0;
  int32_t iRotateAnimEnd = 0, iRotateAnimLength = 0;
  PicturePtr pAnimRotScoreBoardCache, pAnimRotNewLevelCache;
  // The score board as the board drew it for the cache, in device pixels:
  // what a turn's frames draw at a scale above 1.
  PicturePtr pAnimRotScoreBoardPixels;
  int32_t dRotateBy = 0;
  int32_t iDropStartY = 0;
  // The tick whose frame of the board turn was drawn last.
  int32_t iRotateFrameTick = 0;

  // --- Controls, owned by the window, in the order they are made ---
  GameCanvas* GameView = nullptr;
  Canvas* cScoreBoard = nullptr;
  cDoubleBufferCanvas* cNewLevel = nullptr;
  cButtonBlack* btnCancelOverlay = nullptr;
  cButtonBlack* btnHighscoresSmall = nullptr;
  cButtonBlack* btnInfo = nullptr;
  cButtonBlack* btnNewGame = nullptr;
  cButtonBlack* btnPause = nullptr;
  cButtonBlack* btnSettings = nullptr;
  Canvas* cGrowHandle = nullptr;
  Canvas* cOverlay = nullptr;
  PagePanel* overlayPage = nullptr;
  // Settings page
  cButtonBlack* btnOK = nullptr;
  SmallCheckbox* chkDropGuide = nullptr;
  SmallCheckbox* chkSoundEffects = nullptr;
  SmallCheckbox* chkSFXSpatial = nullptr;
  SmallCheckbox* chkSoftwaeUpdateCheck = nullptr;
  Canvas* cVolumeIcon = nullptr;            // a set of one, index 0
  std::array<cKeyDisplay*, 6> cKeyInput{};  // by set index
  Canvas* cSettingsDiv = nullptr;
  Canvas* cSettingsDiv1 = nullptr;
  cButtonBlack* btnResetKeys = nullptr;
  Slider* sldEffectVolume = nullptr;
  EmbossStaticText* Canvas211211 = nullptr;
  EmbossStaticText* Canvas2112 = nullptr;
  EmbossStaticText* Canvas21121 = nullptr;
  EmbossStaticText* Canvas21111 = nullptr;
  EmbossStaticText* Canvas2113 = nullptr;
  // About page
  cButtonBlack* btnOK1 = nullptr;
  Canvas* cInfo = nullptr;
  EmbossStaticText* Canvas2 = nullptr;
  cButtonBlack* btnNewGame2 = nullptr;
  // Highscores page
  Canvas* cHighscore = nullptr;
  cButtonBlack* btnOK2 = nullptr;
  SelectAllEditField* editAddScore = nullptr;
  Canvas* cCurrentScore = nullptr;
  cButtonBlack* btnClear = nullptr;
  cButtonBlack* btnMoreInfo = nullptr;
  // New-game setup page
  EmbossStaticText* cSettingNote = nullptr;
  EmbossStaticText* cSettingNote1 = nullptr;
  EmbossStaticText* cSettingNote11 = nullptr;
  EmbossStaticText* cSettingNoteSmall = nullptr;
  EmbossStaticText* cSettingNoteSmall1 = nullptr;
  cButtonBlack* btnStartNewGame = nullptr;
  SmallPopupBlack* popBoardSize = nullptr;
  SmallPopupBlack* popLevelStart = nullptr;
  // Overlay title
  EmbossStaticText* cOverlayTitle = nullptr;

  // --- Timers ---
  std::unique_ptr<Timer> GameClock;
  std::unique_ptr<Timer> tmrAutoHideCursor;
  std::unique_ptr<Timer> tmrFullscreenToggleMenubar;
  std::unique_ptr<Timer> tmrNewGame;
  std::unique_ptr<Timer> tmrNewLevelTimeout;
  std::unique_ptr<Timer> tmrStartUpTimer;
  std::unique_ptr<Timer> tmrWindowResize;
  std::unique_ptr<Timer> tmrAnimateRotate;
  std::unique_ptr<Timer> tmrAnimateDrop;
  // Shows the highscores of a game whose final clear has been scored.
  std::unique_ptr<Timer> tmrHighscoreAfterClear;
  // Makes what a turn needs once play has started or resumed, or the
  // window has settled at a new size while it runs.
  std::unique_ptr<Timer> tmrPrepareTurn;
  // Makes what the window draws once it fills its screen, after the
  // start: the first entry into full screen then costs what a later one
  // does.
  std::unique_ptr<Timer> tmrPrepareFullScreen;

  // --- Operations ---
  virtual void UpdateScore();
  virtual void ResumeGame();
  virtual void NewGame(bool loadSounds);
  virtual void PauseGame();
  virtual void DrawPausedScreen(Graphics& g);
  virtual void AlignControls();
  virtual void ToggleRotate();
  virtual void ShowOverlay(const std::string& title);
  virtual void HideOverlay();
  virtual void ShowSettings();
  virtual void ShowInfo();
  virtual void ShowHighscores(bool add);
  virtual void DoVisualRotate(double angle);
  virtual void DoDrop(bool animated);
  virtual void ShowNewGame();
  virtual void KeyWasDown(int32_t code);
  // The tick last recorded for a key code; 0 when it was never recorded.
  virtual int32_t KeyWasDownTick(int32_t code);
  virtual void RenderBackdrop();
  virtual bool IsGameRunning();

  // The clock's period in milliseconds at a level.
  static int32_t ClockPeriodForLevel(int32_t level);

  // --- Lifecycle, menus, saved game and full screen ---
  virtual bool Event_CancelClose(bool appQuitting);
  virtual void Event_Close();
  virtual void Event_Activate();
  virtual void Event_Deactivate();
  virtual void Event_Minimize();
  virtual void DoMinimize();
  virtual void Event_EnableMenuItems();
  virtual void AddMenuHandlers();
  virtual bool _FileNewGame_Action();
  virtual bool _FilePause_Action();
  virtual bool _FileFullscreen_Action();
  virtual bool _FileSettings_Action();
  virtual bool _FileClose_Action();
  virtual bool _HelpAbout_Action();
  virtual void StateSave();
  virtual bool StateLoad();
  virtual void SetFullscreen(bool on);
  // The game window's full-screen notifications; it acts on the game window
  // that is open, and only on notifications that window posted.
  static void NSWindowDelegateEvent(LocalNotificationCenter* center, const void* observer,
                                    const std::string& name, const void* object,
                                    const void* userInfo);
  // Ends a row blink, a hard drop and a board turn at once, as they would
  // have ended, so that what is saved is never half done.
  void FinishPendingMoves();
  // The window's item of that name in the menu bar it shows, if any.
  MenuItem* FindMenuItem(const std::string& name) const;

 private:
  // Binds the lifecycle events and the menu handlers.
  void BindLifecycleEvents();
  // The window the full-screen notifications act on while it is open
  // (Set(nullptr) when it closes); forgotten when the window goes.
  struct FullScreenTarget {
    winGame* window = nullptr;
    void Set(winGame* target);
    ~FullScreenTarget();
  } fullScreenTarget_;

 public:
  // --- The window's own events ---
  virtual void Event_Open();
  virtual void Event_Resized();
  virtual void Event_Resizing();
  virtual bool Event_KeyPreview(const std::string& key);
  virtual bool Event_HoldsKeyboard();
  virtual bool Event_KeyDown(const std::string& key);
  virtual bool Event_MouseDown(int32_t x, int32_t y);
  virtual void Event_MouseMove(int32_t x, int32_t y);
  virtual bool Event_MouseWheel(int32_t x, int32_t y, int32_t deltaX, int32_t deltaY);

  // --- Board events ---
  void GameView_RowsCleared(GameCanvas& board, int32_t rows);
  void GameView_GameOver(GameCanvas& board);
  void GameView_PieceLanded(GameCanvas& board);
  void GameView_Open(GameCanvas& board);
  void GameView_ScoreboardNeedsUpdate(GameCanvas& board);
  void GameView_BoardBackPaint(GameCanvas& board, Graphics& g);
  void GameView_BackgroundPaint(GameCanvas& board, Graphics& g);
  void GameView_NewLevel(GameCanvas& board);
  bool GameView_IsRunning(GameCanvas& board);
  bool GameView_ForbidFlattenPiece(GameCanvas& board);
  void GameView_MouseMove(GameCanvas& board, int32_t x, int32_t y);
  void GameView_DrawOverlay(GameCanvas& board, Graphics& g);
  bool GameView_MouseDown(GameCanvas& board, int32_t x, int32_t y);
  void GameView_Painted(GameCanvas& board, Graphics& g);

  // --- Side panels ---
  void cScoreBoard_Paint(Graphics& g);
  void cNewLevel_Paint(Graphics& g);

  // --- Toolbar and overlay frame ---
  void btnCancelOverlay_Action();
  void btnCancelOverlay_PaintBuffer(Graphics& g);
  PicturePtr btnCancelOverlay_RequestIcon(int32_t multiple);
  void btnHighscoresSmall_Action();
  PicturePtr btnHighscoresSmall_RequestIcon(int32_t multiple);
  void btnInfo_Action();
  PicturePtr btnInfo_RequestIcon(int32_t multiple);
  void btnNewGame_Action();
  void btnNewGame_PaintBuffer(Graphics& g);
  void btnPause_Action();
  void btnPause_PaintBuffer(Graphics& g);
  PicturePtr btnPause_RequestIcon(int32_t multiple);
  void btnSettings_Action();
  PicturePtr btnSettings_RequestIcon(int32_t multiple);
  void cGrowHandle_Open();
  bool cGrowHandle_MouseDown(int32_t x, int32_t y);
  void cOverlay_Paint(Graphics& g);

  // --- Overlay pages ---
  void btnOK_Action();
  void chkDropGuide_Open();
  void chkDropGuide_Action();
  void btnOK1_Action();
  void cInfo_Paint(Graphics& g);
  void cInfo_MouseMove(int32_t x, int32_t y);
  bool cInfo_MouseDown(int32_t x, int32_t y);
  void cHighscore_Paint(Graphics& g);
  void btnOK2_Action();
  void cCurrentScore_Paint(Graphics& g);
  void btnNewGame2_Action();
  void btnStartNewGame_Action();
  void chkSoundEffects_Open();
  void chkSoundEffects_Action();
  void cVolumeIcon_Paint(Canvas& sender, Graphics& g);
  void btnClear_Action();
  void btnClear_Open();
  void btnMoreInfo_Open();
  void btnMoreInfo_Action();
  void cKeyInput_KeyChange(cKeyDisplay& sender, int32_t key);
  void cSettingsDiv_Open();
  void cSettingsDiv_Paint(Graphics& g);
  void btnResetKeys_Action();
  void chkSFXSpatial_Open();
  void chkSFXSpatial_Action();
  void chkSoftwaeUpdateCheck_Open();
  void chkSoftwaeUpdateCheck_Action();
  void cSettingsDiv1_Open();
  void cSettingsDiv1_Paint(Graphics& g);
  void popBoardSize_Open();
  void popBoardSize_Change();
  void popLevelStart_Change();
  void sldEffectVolume_ValueChanged();
  bool sldEffectVolume_KeyDown(const std::string& key);

  // --- Timers ---
  void GameClock_Action();
  void tmrAutoHideCursor_Action();
  void tmrFullscreenToggleMenubar_Action();
  void tmrNewGame_Action();
  void tmrNewLevelTimeout_Action();
  void tmrStartUpTimer_Action();
  void tmrWindowResize_Action();
  void tmrAnimateRotate_Action();
  void tmrAnimateDrop_Action();
  void tmrHighscoreAfterClear_Action();
  void tmrPrepareTurn_Action();
  void tmrPrepareFullScreen_Action();

 private:
  void MakeControls();
  void MakePageControls();
  void MakeTimers();
  void BindWindowEvents();
  // The end of a board turn: the grid straight, the cell field turned and
  // the canvas back in its place.
  void FinishBoardTurn();
  void KeepScoreBoardPixels();
  // Makes what a turn's frames need before the turn, all at once: the
  // widened canvas's memory, the board's turn pictures and the score
  // board's caches.
  void PrepareBoardTurn();
  // A piece of it, about `budget` bytes written (see GameCanvas::
  // PrepareTurn); true once all is made.
  bool PrepareBoardTurn(size_t& budget);
  // Arms tmrPrepareTurn to begin once play shows or the size has settled.
  void ArmTurnPreparation();
  // Arms tmrPrepareTurn while play runs, unless what a turn needs was made
  // for the window's present size.
  void PrepareBoardTurnAfterResize();
  // The board canvas's width while it turns.
  int32_t TurnCanvasWidth() const;
  // What a step of making ahead may write: about an eighth of what a frame
  // of the whole window writes. Steps come a frame apart.
  size_t PrepareStepBudget() const;
  static constexpr int kPrepareStepMs = 16;
  // A piece of what full screen draws from, about `budget` bytes written;
  // true once all is made.
  bool PrepareFullScreen(size_t& budget);
  // The board canvas's size, the board's side and the score board's side
  // for a content area of width × height.
  struct BoardLayout {
    int32_t canvasWidth, canvasHeight, board, scoreSide;
  };
  static BoardLayout LayoutFor(int32_t width, int32_t height);
  // The paused screen's gradient, made at least width × height.
  void MakePauseBack(int32_t width, int32_t height);
  // The window's size and scale the last preparation was made (or is being
  // made) for.
  int32_t preparedWidth_ = 0, preparedHeight_ = 0;
  double preparedScale_ = 0;
  // The pause button's icon and look follow the play state.
  void RefreshPauseButton();
  // Game time runs only between game cycles of a running game.
  void StopGameTime();
  // Adds to the board's score, stopping at the ends of its range.
  void AddPoints(int64_t points);
  // The standard arrow, or no cursor at all over the window.
  void ShowCursorAgain();
  void HideCursor();

  // --- Overlay pages (pages) ---
 public:
  // Lines per minute as the highscore table writes them: at most two
  // decimals, no trailing zeros or point, a zero before the point below 1.
  static std::string LinesPerMinuteText(int32_t lines, int32_t ticks);
  // The texts of an entry's row in a column set (a set the page does not
  // know counts as the first): "n. name", the two middle columns and the
  // score; an empty text is left out.
  static std::array<std::string, 4> HighscoreRowTexts(const HighscoreEntry& entry, int32_t n,
                                                      int32_t set);

 private:
  // Opens the share page through the application's Help menu handler.
  void ShareGame();
};
