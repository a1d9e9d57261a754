// The program's life: what the start shows, what a close at any moment of
// play keeps, what the next start brings back, and that every way of
// quitting writes the preferences after the game was saved.

#include <signal.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/AppTestSupport.h"
#include "framework/AppInfo.h"
#include "framework/BinaryStream.h"
#include "framework/Dialogs.h"
#include "framework/FolderItem.h"
#include "storage/KeyList.h"

namespace {

namespace PV = PreferenceVariables;
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST_F(AppTest, AStartWithoutASavedGameShowsTheStartScreen) {
  Start();
  EXPECT_TRUE(Win().bStartupOverlay);
  EXPECT_FALSE(Win().btnPause->Enabled());
  EXPECT_EQ(Win().GameClock->Mode(), Timer::kModeOff);
  EXPECT_FALSE(Win().cOverlay->Visible());  // the about page was seen before
  // Nothing was found to take out: the setting keeps its default.
  EXPECT_EQ(PV::GameState, "[defaultEmpty]");
  // Nothing was kept: quitting on the start screen keeps nothing either.
  Restart();
  EXPECT_TRUE(Win().bStartupOverlay);
}

TEST_F(AppTest, TheFirstStartShowsTheAboutPageOnce) {
  Seed([] { PV::bShowRulesAtStartup = true; });
  Start();
  EXPECT_TRUE(Win().cOverlay->Visible());
  EXPECT_EQ(Win().overlayPage->Value(), winGame::PageAbout);
  EXPECT_FALSE(PV::bShowRulesAtStartup);
  Restart();
  EXPECT_FALSE(Win().cOverlay->Visible());
}

// A close at any moment of a game, then a start: the game comes back as
// the closed window last had it, paused, at its level's speed. Whatever was
// under way at the close was finished first, as it would have ended a
// moment later.
TEST_F(AppTest, AGameClosedAtAnyMomentComesBackPausedAsItWas) {
  struct Row {
    const char* moment;
    std::function<void(AppTest&)> setUp;
  };
  const Row rows[] = {
      {"running", [](AppTest&) {}},
      {"paused", [](AppTest& t) { t.Win().PauseGame(); }},
      {"during a row blink",
       [](AppTest& t) {
         t.PieceThatClearsTheBottomRow();
         t.RunUntilBlink();
       }},
      {"during a board turn",
       [](AppTest& t) {
         t.PieceThatClearsTheBottomRow();
         t.RunUntilBlink();
         for (int i = 0; i < 20 && t.Board().IsAnimating(); ++i) Clock::Advance(116);
         ASSERT_NE(t.Win().tmrAnimateRotate->Mode(), Timer::kModeOff);
       }},
      {"during a hard drop",
       [](AppTest& t) {
         t.Win().Event_KeyDown("d");
         ASSERT_NE(t.Win().tmrAnimateDrop->Mode(), Timer::kModeOff);
       }},
      {"at level 6",
       [](AppTest& t) {
         t.Board().linesCleared = 55;
         t.Board().Level = 6;
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.moment);
    Start();
    StartGame();
    Clock::Advance(2000);
    row.setUp(*this);
    const int32_t linesBefore = Board().linesCleared;
    const bool blinking = Board().IsAnimating();
    Quit(QuitBy::CloseBox);
    // Nothing is left half done.
    EXPECT_FALSE(Board().IsAnimating());
    EXPECT_EQ(Win().tmrAnimateDrop->Mode(), Timer::kModeOff);
    EXPECT_EQ(Win().tmrAnimateRotate->Mode(), Timer::kModeOff);
    EXPECT_EQ(Board().grid->Rotation, 0);
    // A blinking row was already counted: it is not counted twice.
    EXPECT_EQ(Board().linesCleared, linesBefore);
    if (blinking) {
      EXPECT_FALSE(Board().RowIsFull(Board().yBoardBounds));
      // The row's score, and the bonus for the board it left empty.
      EXPECT_EQ(Board().score, 40 + 4000);
    }
    const BoardState closed = BoardState::Of(Board());
    drive.reset();
    app.reset();

    Start();
    EXPECT_EQ(BoardState::Of(Board()), closed);
    EXPECT_TRUE(Win().bPaused);
    EXPECT_FALSE(Win().bStartupOverlay);
    EXPECT_TRUE(Win().btnPause->Enabled());
    EXPECT_EQ(Win().GameClock->Mode(), Timer::kModeOff);
    EXPECT_EQ(Win().GameClock->Period(), winGame::ClockPeriodForLevel(closed.level));
    EXPECT_FALSE(Win().cNewLevel->Visible());
    EXPECT_EQ(PV::GameState, "");  // taken out: offered once
    // Resumed, it runs at its level's speed from its first tick.
    Win().ResumeGame();
    const int32_t y = Board().mCurrentY;
    const bool landed = Board().PieceHasLanded();
    Clock::Advance(winGame::ClockPeriodForLevel(closed.level));
    EXPECT_EQ(Board().mCurrentY, landed ? 0 : y + 1);
    Quit(QuitBy::CloseBox);
    drive.reset();
    app.reset();
  }
}

// Every way of quitting closes the window first, so the preferences file
// written as the application ends holds the game that the close saved.
TEST_F(AppTest, EveryWayOfQuittingWritesTheSavedGame) {
  // clang-format off
  const struct { const char* how; QuitBy by; } rows[] = {
      {"the Quit item", QuitBy::QuitItem},
      {"the close box", QuitBy::CloseBox},
      {"the end of the session", QuitBy::SessionEnd},
      {"SIGTERM", QuitBy::Signal},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.how);
    Start();
    StartGame();
    Clock::Advance(1500);
    // Only the write at the end can bring the file back.
    ASSERT_TRUE(EasyPreferenceManager::GetPrefFile(false).Delete());
    Quit(row.by);
    const BoardState playing = BoardState::Of(Board());
    ASSERT_TRUE(EasyPreferenceManager::GetPrefFile(false).Exists());
    PV::GameState.clear();
    EasyPreferenceManager::PreferencesRead();
    EXPECT_GT(PV::GameState.size(), 100u);
    drive.reset();
    app.reset();
    Start();
    EXPECT_EQ(BoardState::Of(Board()), playing);
    EXPECT_TRUE(Win().bPaused);
    Quit(QuitBy::CloseBox);
    drive.reset();
    app.reset();
  }
}

// A quit that a signal asked for has nobody to answer a box and must end:
// a failed final write is said on standard error. A quit the player asked
// for in the window shows the box. Either way the earlier file stays.
TEST_F(AppTest, AFailedSaveOnAQuitSignalIsReportedOnStandardError) {
  // clang-format off
  const struct { const char* how; QuitBy by; int signo; bool box; } rows[] = {
      {"SIGTERM",       QuitBy::Signal,   SIGTERM, false},
      {"SIGINT",        QuitBy::Signal,   SIGINT,  false},
      {"SIGHUP",        QuitBy::Signal,   SIGHUP,  false},
      {"the Quit item", QuitBy::QuitItem, 0,       true},
      {"the close box", QuitBy::CloseBox, 0,       true},
  };
  // clang-format on
  std::vector<std::string> boxes;
  SetMessageHookForTests([&](const std::string& m) { boxes.push_back(m); });
  for (const auto& row : rows) {
    SCOPED_TRACE(row.how);
    boxes.clear();
    Start();
    StartGame();
    const FolderItem file = EasyPreferenceManager::GetPrefFile(false);
    const std::optional<std::string> before = BinaryStream::ReadAll(file, 1 << 20);
    ASSERT_TRUE(before);
    BinaryStream::SetWriteFaultForTests("rename");
    quitSignal = row.signo;
    testing::internal::CaptureStderr();
    Quit(row.by);
    const std::string said = testing::internal::GetCapturedStderr();
    BinaryStream::SetWriteFaultForTests("");
    if (row.box) {
      EXPECT_EQ(boxes, std::vector<std::string>{"Error saving preferences."});
      EXPECT_EQ(said, "");
    } else {
      EXPECT_EQ(boxes, std::vector<std::string>{});
      EXPECT_EQ(said, "Error saving preferences.\n");
    }
    EXPECT_EQ(BinaryStream::ReadAll(file, 1 << 20), before);
    drive.reset();
    app.reset();
  }
  SetMessageHookForTests(nullptr);
}

TEST_F(AppTest, AGameThatIsOverOrNotBegunIsNotKept) {
  Start();
  StartGame();
  Board().GameOver();
  Quit(QuitBy::CloseBox);
  EXPECT_EQ(PV::GameState, "[defaultEmpty]");
  drive.reset();
  app.reset();
  Start();
  EXPECT_TRUE(Win().bStartupOverlay);
}

std::string RecordWith(std::function<void(KeyList&)> fill) {
  KeyList list;
  list.BinaryFormat = true;
  list.OptimizeBinaryLengthData = true;
  fill(list);
  return list.GetData();
}

// A whole record of a 20 x 20 game with one falling cell, but for one
// figure, which has the value given.
std::string GameWith(const std::string& figure, int32_t value) {
  return RecordWith([&](KeyList& l) {
    for (const char* key : {"lv", "sc", "tm", "ln"}) l.AddItem(key, key == figure ? value : 1);
    l.AddItem("bd", std::string(400, '\0'));
    for (const char* key : {"np", "cp"}) l.AddItem(key, std::string("\0\0\1", 3));
    for (const char* key : {"npt", "cpt"}) l.AddItem(key, int32_t{10});
    for (const char* key : {"px", "py"}) l.AddItem(key, int32_t{0});
    for (const char* key : {"fw", "fh"}) l.AddItem(key, int32_t{20});
  });
}

// A record that cannot be restored is dropped: a fresh game, paused under
// the start screen, and the setting emptied so it is not offered again.
TEST_F(AppTest, ARecordThatCannotBeRestoredGivesAFreshPausedGame) {
  std::vector<std::string> messages;
  SetMessageHookForTests([&](const std::string& m) { messages.push_back(m); });
  // clang-format off
  const struct { const char* what; std::string record; size_t messages; } rows[] = {
      {"an unknown format byte", std::string("\x07junk", 5), 1},
      {"a field too small", RecordWith([](KeyList& l) { l.AddItem("fw", int32_t{2}); l.AddItem("fh", int32_t{2}); }), 0},
      {"a square field of no offered size", RecordWith([](KeyList& l) { l.AddItem("fw", int32_t{18}); l.AddItem("fh", int32_t{18}); }), 0},
      {"a cut-off record", RecordWith([](KeyList& l) { l.AddItem("bd", std::string(400, '\1')); }).substr(0, 50), 0},
      {"a level of -5", GameWith("lv", -5), 0},
      {"a score of the smallest number", GameWith("sc", -2147483647 - 1), 0},
      {"lines of -5", GameWith("ln", -5), 0},
      {"a time of -1", GameWith("tm", -1), 0},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    messages.clear();
    Seed([&] { PV::GameState = row.record; });
    messages.clear();
    Start();
    EXPECT_EQ(messages.size(), row.messages);
    EXPECT_TRUE(Win().bStartupOverlay);
    EXPECT_TRUE(Win().bPaused);
    EXPECT_FALSE(Win().btnPause->Enabled());
    EXPECT_TRUE(Board().Running());
    EXPECT_EQ(Board().score, 0);
    EXPECT_EQ(PV::GameState, "");
    Quit(QuitBy::CloseBox);
    EasyPreferenceManager::PreferencesRead();
    EXPECT_EQ(PV::GameState, "");
    drive.reset();
    app.reset();
  }
  SetMessageHookForTests(nullptr);
}

// The file an old version kept its game in is read only while the setting
// holds no record, and only once.
TEST_F(AppTest, TheLegacyFileIsReadOnlyWhenTheSettingHoldsNoRecord) {
  Start();
  StartGame();
  Clock::Advance(1000);
  const std::string record = Board().SaveState();
  const BoardState kept = BoardState::Of(Board());
  Quit(QuitBy::CloseBox);
  drive.reset();
  app.reset();
  const FolderItem legacy =
      SpecialFolder::Preferences().Child(std::string(AppInfo::kBundleIdentifier) + ".gamestate");

  // clang-format off
  const struct { const char* setting; bool restored; bool fileStays; const char* after; } rows[] = {
      {"[defaultEmpty]", true,  false, ""},
      {"",               false, true,  ""},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.setting);
    ASSERT_TRUE(BinaryStream::WriteAtomically(legacy, record));
    Seed([&] { PV::GameState = row.setting; });
    Start();
    EXPECT_EQ(!Win().bStartupOverlay, row.restored);
    if (row.restored) {
      EXPECT_EQ(BoardState::Of(Board()), kept);
    }
    EXPECT_EQ(legacy.Exists(), row.fileStays);
    EXPECT_EQ(PV::GameState, row.after);
    Quit(QuitBy::CloseBox);
    drive.reset();
    app.reset();
    legacy.Delete();
  }

  // With neither, the setting keeps its default and nothing is paused here.
  Seed([] { PV::GameState = "[defaultEmpty]"; });
  Start();
  EXPECT_EQ(PV::GameState, "[defaultEmpty]");
  EXPECT_FALSE(Win().bPaused);
  EXPECT_TRUE(Win().bStartupOverlay);
}

// A hand-edited record may hold counters at the top of their range: they
// stop there instead of wrapping.
TEST_F(AppTest, CountersOfAStoredGameStopAtTheTopOfTheirRange) {
  Start();
  StartGame();
  Board().score = kMax - 10;
  Board().iGameTotalTime = kMax - 10;
  Board().linesCleared = kMax - 1;
  Board().Level = kMax / 10;
  Restart();
  ASSERT_FALSE(Win().bStartupOverlay);
  EXPECT_EQ(Board().linesCleared, kMax - 1);
  Win().ResumeGame();
  Clock::Advance(3000);
  EXPECT_EQ(Board().iGameTotalTime, kMax);
  PieceThatClearsTheBottomRow();
  RunUntilBlink();
  for (int i = 0; i < 20 && Board().IsAnimating(); ++i) Clock::Advance(116);
  EXPECT_EQ(Board().linesCleared, kMax);
  EXPECT_EQ(Board().score, kMax);
  Win().PauseGame();
  EXPECT_EQ(Board().iGameTotalTime, kMax);
}

TEST_F(AppTest, LeavingTheApplicationPausesAndComingBackDoesNotResume) {
  Start();
  app->Deactivate();  // nothing runs on the start screen
  EXPECT_TRUE(Win().bStartupOverlay);
  StartGame();
  ASSERT_TRUE(Win().IsGameRunning());
  app->Deactivate();
  EXPECT_TRUE(Win().bPaused);
  app->Activate();
  Win().Activate();
  EXPECT_TRUE(Win().bPaused);
  EXPECT_FALSE(Win().IsGameRunning());
}

TEST_F(AppTest, ADeactivationBeforeTheWindowExistsDoesNothing) {
  app = std::make_unique<TestApp>();
  app->Deactivate();
  EXPECT_EQ(app->GameWindow(), nullptr);
}

TEST_F(AppTest, MinimisingPausesARunningGameAndGuardsItself) {
  Start();
  StartGame();
  // A minimise that arrives while the event loop runs inside another, and
  // one while the window closes, do nothing.
  for (bool* flag : {&Win().bMinimizing, &Win().bClosing}) {
    *flag = true;
    Win().DoMinimize();
    EXPECT_FALSE(Win().IsMinimized());
    EXPECT_TRUE(Win().IsGameRunning());
    *flag = false;
  }
  Win().DoMinimize();
  EXPECT_TRUE(Win().bPaused);
  EXPECT_FALSE(Win().bMinimizing);
  EXPECT_TRUE(Win().IsMinimized());
}

TEST_F(AppTest, TheStartUpUpdateCheckIsArmedOnlyWhenAllowed) {
  for (bool allowed : {false, true}) {
    SCOPED_TRACE(allowed);
    SoftwareUpdateManager::tmr.reset();
    Seed([&] { PV::bSoftwareUpdateCheckOnStartup = allowed; });
    Start();
    EXPECT_EQ(SoftwareUpdateManager::tmr != nullptr, allowed);
    SoftwareUpdateManager::tmr.reset();
    Quit(QuitBy::CloseBox);
    drive.reset();
    app.reset();
  }
}

}  // namespace
