// Full screen: the desktop's own through the menu and F11, with the
// windowed bounds kept and the setting remembered; the window's own mode of
// systems without it.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/AppTestSupport.h"
#include "framework/Mouse.h"
#include "framework/Screen.h"
#include "platform/LocalNotificationCenter.h"
#include "platform/SystemVersion.h"
#include "platform/modOSXLion.h"
#include "storage/MyWindowManager.h"
#include "support/FakeWindowSystem.h"

namespace {

namespace PV = PreferenceVariables;

struct Bounds {
  int left, top, width, height;
  bool operator==(const Bounds&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Bounds& b) {
  return out << b.left << "," << b.top << " " << b.width << "x" << b.height;
}

Bounds Of(Window& w) {
  return {w.Left(), w.Top(), w.Width(), w.Height()};
}

// The bounds kept under the game window's key.
Bounds Stored() {
  for (size_t i = 0; i < MyWindowManager::sKey.size(); ++i) {
    if (MyWindowManager::sKey[i] == "gameWindow") {
      return {MyWindowManager::iLeft[i], MyWindowManager::iTop[i], MyWindowManager::iWidth[i],
              MyWindowManager::iHeight[i]};
    }
  }
  return {-1, -1, -1, -1};
}

std::vector<std::string> gHeard;
void Listen(LocalNotificationCenter*, const void*, const std::string& name, const void*,
            const void*) {
  gHeard.push_back(name);
}

// The pointer at a point of the window's content area, and a move there.
void MoveTo(winGame& w, int x, int y) {
  QPoint global = w.Widget()->mapToGlobal(QPoint(x, y));
  Mouse::SetForTests(Mouse::State{global.x(), global.y(), false});
  w.Event_MouseMove(x, y);
}

struct FullScreen : AppTest {
  FakeWindowSystem windowSystem;
  // A start in known windowed bounds, then the menu's full screen; gives
  // those bounds.
  Bounds StartInFullScreen() {
    Start();
    Win().SetBounds(60, 80, 500, 380);
    const Bounds windowed = Of(Win());
    Win().ChooseMenuItem(*Item("FileFullscreen"));
    QCoreApplication::processEvents();
    return windowed;
  }
  // F11, or the File menu's item.
  void AskBy(bool byKey) {
    if (byKey) {
      drive->Key(Qt::Key_F11);
    } else {
      Win().ChooseMenuItem(*Item("FileFullscreen"));
    }
    QCoreApplication::processEvents();
  }
};

TEST_F(FullScreen, TheMenuAndF11EnterAndLeaveItKeepingTheWindowedBounds) {
  Start();
  Win().SetBounds(60, 80, 500, 380);
  const Bounds windowed = Of(Win());
  gHeard.clear();
  modOSXLion::NSWindowDelegate_AddObserver(&Win(), Listen);

  EXPECT_TRUE(Win().ChooseMenuItem(*Item("FileFullscreen")));
  // The window system's own report of the change comes in the event loop.
  QCoreApplication::processEvents();
  EXPECT_TRUE(Win().FullScreen());
  EXPECT_TRUE(PV::Fullscreen);
  EXPECT_EQ(Stored(), windowed);
  Win().UpdateMenuItems();
  EXPECT_EQ(Item("FileFullscreen")->Text(), "Exit Full Screen");

  drive->Key(Qt::Key_F11);
  QCoreApplication::processEvents();
  EXPECT_FALSE(Win().FullScreen());
  EXPECT_FALSE(PV::Fullscreen);
  // Giving the frame back is the window system's; the kept bounds stay.
  EXPECT_EQ(Stored(), windowed);
  Win().UpdateMenuItems();
  EXPECT_EQ(Item("FileFullscreen")->Text(), "Enter Full Screen");

  EXPECT_EQ(gHeard, (std::vector<std::string>{
                        modOSXLion::kWillEnterFullScreen, modOSXLion::kDidEnterFullScreen,
                        modOSXLion::kWillExitFullScreen, modOSXLion::kDidExitFullScreen}));
  modOSXLion::NSWindowDelegate_RemoveObserver(&Win());
}

// The window system gives the windowed frame back after the window asked
// to leave: the window is out of full screen, and its frame checked, only
// then. So the frame it had is the one it gets, and the one kept next time.
TEST_F(FullScreen, LeavingItGivesTheWindowItsWindowedFrameBack) {
  Start();
  Win().SetBounds(60, 80, 500, 380);
  const Bounds windowed = Of(Win());
  auto size = [](Bounds b) { return std::pair{b.width, b.height}; };
  gHeard.clear();
  modOSXLion::NSWindowDelegate_AddObserver(&Win(), Listen);
  Win().ChooseMenuItem(*Item("FileFullscreen"));
  QCoreApplication::processEvents();  // the window system's new frame
  ASSERT_TRUE(Win().FullScreen());
  ASSERT_NE(size(Of(Win())), size(windowed));

  Win().ChooseMenuItem(*Item("FileFullscreen"));
  EXPECT_FALSE(Win().FullScreen());
  EXPECT_EQ(gHeard.back(), modOSXLion::kWillExitFullScreen);
  EXPECT_TRUE(PV::Fullscreen);
  // Asked again before the frame is back: nothing more happens.
  Win().ChooseMenuItem(*Item("FileFullscreen"));
  EXPECT_FALSE(Win().FullScreen());
  QCoreApplication::processEvents();  // the windowed frame comes back
  EXPECT_EQ(gHeard.back(), modOSXLion::kDidExitFullScreen);
  EXPECT_EQ(gHeard.size(), 4u);
  EXPECT_FALSE(PV::Fullscreen);
  EXPECT_EQ(Of(Win()), windowed);
  Win().UpdateMenuItems();
  EXPECT_EQ(Item("FileFullscreen")->Text(), "Enter Full Screen");

  // In and out again: the bounds kept are the windowed ones.
  drive->Key(Qt::Key_F11);
  QCoreApplication::processEvents();
  EXPECT_TRUE(Win().FullScreen());
  EXPECT_EQ(Stored(), windowed);
  drive->Key(Qt::Key_F11);
  QCoreApplication::processEvents();
  EXPECT_FALSE(Win().FullScreen());
  EXPECT_EQ(Of(Win()), windowed);
  EXPECT_EQ(Stored(), windowed);
  modOSXLion::NSWindowDelegate_RemoveObserver(&Win());
}

// Presses that come while the window system is still making a change wait
// for it: the window, the setting and the bounds kept never part ways.
TEST_F(FullScreen, PressesWhileTheWindowSystemChangesItWaitForIt) {
  Start();
  Win().SetBounds(60, 80, 500, 380);
  const Bounds windowed = Of(Win());
  // Chosen without a pass of the event loop: the window system has not
  // answered in between.
  for (int i = 0; i < 3; ++i) Win().ChooseMenuItem(*Item("FileFullscreen"));
  EXPECT_TRUE(Win().FullScreen());
  EXPECT_FALSE(PV::Fullscreen);
  Win().UpdateMenuItems();
  EXPECT_EQ(Item("FileFullscreen")->Text(), "Enter Full Screen");
  QCoreApplication::processEvents();  // the screen filled
  EXPECT_TRUE(Win().FullScreen());
  EXPECT_TRUE(PV::Fullscreen);
  EXPECT_EQ(Stored(), windowed);

  for (int i = 0; i < 2; ++i) Win().ChooseMenuItem(*Item("FileFullscreen"));
  EXPECT_FALSE(Win().FullScreen());
  EXPECT_TRUE(PV::Fullscreen);
  QCoreApplication::processEvents();  // the windowed frame back
  EXPECT_FALSE(Win().FullScreen());
  EXPECT_FALSE(PV::Fullscreen);
  EXPECT_EQ(Of(Win()), windowed);
  EXPECT_EQ(Stored(), windowed);
}

// Without a window manager that does full screen, F11 leaves the window as
// it is, and the menu and the setting say so.
TEST_F(FullScreen, WithoutFullScreenOnTheDesktopTheWindowStaysAndSaysSo) {
  Start();
  windowSystem.doesFullScreen = false;
  const Bounds windowed = Of(Win());
  for (bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "F11" : "menu");
    AskBy(byKey);
    EXPECT_FALSE(Win().FullScreen());
    EXPECT_FALSE(PV::Fullscreen);
    EXPECT_EQ(Of(Win()), windowed);
    Win().UpdateMenuItems();
    EXPECT_EQ(Item("FileFullscreen")->Text(), "Enter Full Screen");
  }
  Quit(QuitBy::QuitItem);
  EXPECT_FALSE(PV::Fullscreen);
  EasyPreferenceManager::PreferencesRead();
  EXPECT_FALSE(PV::Fullscreen);
}

// A quit soon after F11 keeps what the screen shows or is about to show,
// also when the window system's report of the state before comes late:
// full screen on at the next start on the way in, off on the way out, and
// always the windowed bounds, never a frame of the screen's size.
TEST_F(FullScreen, AQuitSoonAfterF11KeepsWhatTheScreenShows) {
  struct Case {
    const char* name;
    bool enterFirst;   // in full screen before the F11
    bool lateReport;   // the state before reported after the F11
    bool screenSized;  // the window system gave the screen's size already
    int waitMs;        // before the quit, with no report
    bool keptOn;
  };
  // clang-format off
  const Case cases[] = {
      {"on the way in",                                        false, false, false, 0,    true},
      {"on the way in, the state before late",                 false, true,  false, 0,    true},
      {"on the way in, late, the screen's size given",         false, true,  true,  0,    true},
      {"on the way in, shown windowed for a second since",     false, true,  false, 1000, false},
      {"on the way in, the screen's size given a second since", false, true, true,  1000, true},
      {"on the way out, the state before late",                true,  true,  false, 0,    false},
      {"on the way out, shown in full screen a second since",  true,  true,  false, 1000, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    Win().SetBounds(60, 80, 500, 380);
    const Bounds windowed = Of(Win());
    if (c.enterFirst) {
      Win().ChooseMenuItem(*Item("FileFullscreen"));
      QCoreApplication::processEvents();
      ASSERT_TRUE(modOSXLion::IsFullScreen(&Win()));
    }
    Win().ChooseMenuItem(*Item("FileFullscreen"));
    QWidget* frame = Win().Widget()->window();
    if (c.lateReport) {
      frame->overrideWindowState(c.enterFirst ? Qt::WindowFullScreen : Qt::WindowNoState);
    }
    if (c.screenSized) {
      const QRect screen = frame->screen()->geometry();
      frame->setGeometry(frame->x(), frame->y(), screen.width(), screen.height());
    }
    Clock::Advance(c.waitMs);
    Quit(QuitBy::QuitItem);
    EXPECT_EQ(PV::Fullscreen, c.keptOn);
    EXPECT_EQ(Stored(), windowed);
    drive.reset();
    app.reset();
    for (auto* v : {&MyWindowManager::iLeft, &MyWindowManager::iTop, &MyWindowManager::iWidth,
                    &MyWindowManager::iHeight}) {
      v->clear();
    }
    MyWindowManager::sKey.clear();
    PV::Fullscreen = false;
  }
}

// A quit keeps what the window system has shown for a second, also where
// the window heard nothing of it: here a window manager that let the window
// out without a word, its mark taken off and the screen's frame kept.
TEST_F(FullScreen, AQuitKeepsWhatTheWindowSystemShowsWhereTheWindowHeardNothing) {
  windowSystem.mark = true;
  const Bounds windowed = StartInFullScreen();
  Clock::Advance(400);
  ASSERT_TRUE(modOSXLion::IsFullScreen(&Win()));
  windowSystem.mark = false;
  Clock::Advance(1000);
  ASSERT_TRUE(Win().FullScreen());
  Quit(QuitBy::QuitItem);
  EXPECT_FALSE(PV::Fullscreen);
  EXPECT_EQ(Stored(), windowed);
}

// A window manager started while the game was in full screen does not know
// the windowed frame: on the way out it gives back all of the screen's
// available area. The game asks for its windowed bounds again, and never
// keeps that frame.
TEST_F(FullScreen, AWindowedFrameThatDoesNotComeBackIsAskedForAgain) {
  SetScreensForTests({{0, 0, 1024, 768, 0, 0, 1024, 768}});
  const Bounds windowed = StartInFullScreen();
  ASSERT_TRUE(modOSXLion::IsFullScreen(&Win()));
  ASSERT_EQ(Stored(), windowed);
  // The new window manager's way out: the frame, decoration and all, on the
  // whole available area.
  QWidget* frame = Win().Widget()->window();
  Win().ChooseMenuItem(*Item("FileFullscreen"));
  const std::optional<Window::Margins> d = Win().Decoration();
  ASSERT_TRUE(d);
  frame->setGeometry(d->left, d->top, 1024 - d->left - d->right, 768 - d->top - d->bottom);
  QCoreApplication::processEvents();
  ASSERT_FALSE(Win().ChangingFullScreen());
  EXPECT_FALSE(PV::Fullscreen);
  EXPECT_EQ(Of(Win()), windowed);
  Quit(QuitBy::QuitItem);
  EXPECT_EQ(Stored(), windowed);
}

// A window manager started while the game was in full screen knows only the
// screen's frame: asked to leave, it takes its mark off and keeps that
// frame. The game leaves as soon as the reports stop, gives the window its
// windowed bounds back, and F11 enters full screen again.
TEST_F(FullScreen, AWindowManagerThatKeepsTheScreensFrameLetsTheWindowOutAtOnce) {
  SetScreensForTests({{0, 0, 1024, 768, 0, 0, 1024, 768}});
  Start();
  Win().SetBounds(60, 80, 500, 380);
  const Bounds windowed = Of(Win());
  windowSystem.mark = true;
  Win().ChooseMenuItem(*Item("FileFullscreen"));
  QCoreApplication::processEvents();
  ASSERT_TRUE(modOSXLion::IsFullScreen(&Win()));
  ASSERT_EQ(Stored(), windowed);

  Win().ChooseMenuItem(*Item("FileFullscreen"));
  // Its answer, read before the toolkit's own frame comes: the mark off,
  // the screen's frame kept.
  QWidget* frame = Win().Widget()->window();
  frame->setGeometry(0, 0, 1024, 768);
  windowSystem.mark = false;
  ASSERT_TRUE(Win().LeavingFullScreen());
  Clock::Advance(399);
  EXPECT_TRUE(Win().LeavingFullScreen());
  Clock::Advance(1);
  EXPECT_FALSE(Win().ChangingFullScreen());
  EXPECT_FALSE(PV::Fullscreen);
  EXPECT_EQ(Of(Win()), windowed);
  QCoreApplication::processEvents();
  EXPECT_EQ(Of(Win()), windowed);
  Win().UpdateMenuItems();
  EXPECT_EQ(Item("FileFullscreen")->Text(), "Enter Full Screen");

  drive->Key(Qt::Key_F11);
  QCoreApplication::processEvents();
  EXPECT_TRUE(modOSXLion::IsFullScreen(&Win()));
  EXPECT_TRUE(PV::Fullscreen);
  EXPECT_EQ(Stored(), windowed);
}

// A window manager that ends gives the windowed frame back and leaves its
// mark of full screen on the window. The game is then windowed, says so and
// keeps it, and takes the mark off, so that no later window manager fills
// the screen unasked.
TEST_F(FullScreen, AWindowManagerThatEndsLeavesTheGameWindowed) {
  const Bounds windowed = StartInFullScreen();
  ASSERT_TRUE(modOSXLion::IsFullScreen(&Win()));
  windowSystem.mark = true;
  windowSystem.doesFullScreen = false;
  // The frame given back, with the toolkit's state left as it was.
  QWidget* frame = Win().Widget()->window();
  struct KeepState : QObject {
    bool eventFilter(QObject* o, QEvent* e) override {
      auto* w = static_cast<QWidget*>(o);
      if (e->type() == QEvent::Resize && !w->isFullScreen()) {
        w->overrideWindowState(w->windowState() | Qt::WindowFullScreen);
      }
      return false;
    }
  } keep;
  frame->installEventFilter(&keep);
  frame->setGeometry(windowed.left, windowed.top, windowed.width, windowed.height);
  QCoreApplication::processEvents();
  frame->removeEventFilter(&keep);
  ASSERT_TRUE(frame->isFullScreen());
  Clock::Advance(400);
  QCoreApplication::processEvents();
  EXPECT_FALSE(Win().FullScreen());
  EXPECT_FALSE(Win().ChangingFullScreen());
  EXPECT_FALSE(frame->isFullScreen());
  EXPECT_FALSE(PV::Fullscreen);
  Win().UpdateMenuItems();
  EXPECT_EQ(Item("FileFullscreen")->Text(), "Enter Full Screen");
  Quit(QuitBy::QuitItem);
  EXPECT_FALSE(PV::Fullscreen);
  EXPECT_EQ(Stored(), windowed);
}

// F11 once the window manager is gone, in full screen: nobody would give
// the windowed frame back, so nothing changes, and the game, its menu and
// what it keeps say full screen, as the screen does.
TEST_F(FullScreen, F11WithoutTheWindowManagerInFullScreenChangesNothing) {
  const Bounds windowed = StartInFullScreen();
  ASSERT_TRUE(modOSXLion::IsFullScreen(&Win()));
  const Bounds full = Of(Win());
  windowSystem.doesFullScreen = false;
  gHeard.clear();
  modOSXLion::NSWindowDelegate_AddObserver(&Win(), Listen);
  for (bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "F11" : "menu");
    AskBy(byKey);
    Clock::Advance(5000);
    EXPECT_TRUE(modOSXLion::IsFullScreen(&Win()));
    EXPECT_TRUE(PV::Fullscreen);
    EXPECT_EQ(Of(Win()), full);
    Win().UpdateMenuItems();
    EXPECT_EQ(Item("FileFullscreen")->Text(), "Exit Full Screen");
  }
  EXPECT_TRUE(gHeard.empty());
  modOSXLion::NSWindowDelegate_RemoveObserver(&Win());
  Quit(QuitBy::QuitItem);
  EXPECT_TRUE(PV::Fullscreen);
  EXPECT_EQ(Stored(), windowed);
}

// The player asked to leave: the next start is windowed, in the windowed
// bounds, however soon the quit came.
TEST_F(FullScreen, AQuitOnTheWayOutKeepsTheWindowedBoundsAndLeavesFullScreenOff) {
  const Bounds windowed = StartInFullScreen();
  ASSERT_TRUE(PV::Fullscreen);
  Win().ChooseMenuItem(*Item("FileFullscreen"));
  ASSERT_TRUE(Win().LeavingFullScreen());
  Quit(QuitBy::QuitItem);
  EXPECT_EQ(Stored(), windowed);
  EXPECT_FALSE(PV::Fullscreen);
  EasyPreferenceManager::PreferencesRead();
  EXPECT_FALSE(PV::Fullscreen);
  EXPECT_EQ(Stored(), windowed);
}

TEST_F(FullScreen, AWindowClosedInFullScreenComesBackWindowedThenFullScreen) {
  const Bounds windowed = StartInFullScreen();
  ASSERT_TRUE(Win().FullScreen());
  Quit(QuitBy::CloseBox);
  // Leaving full screen on the way out changed neither the setting nor the
  // bounds kept when it was entered.
  EXPECT_TRUE(PV::Fullscreen);
  EXPECT_EQ(Stored(), windowed);
  drive.reset();
  app.reset();
  MyWindowManager::sKey.clear();
  MyWindowManager::iLeft.clear();
  MyWindowManager::iTop.clear();
  MyWindowManager::iWidth.clear();
  MyWindowManager::iHeight.clear();
  PV::Fullscreen = false;

  app = std::make_unique<TestApp>();
  app->Open();
  EXPECT_TRUE(PV::Fullscreen);
  EXPECT_EQ(Of(Win()), windowed);  // before the start-up steps
  EXPECT_FALSE(Win().FullScreen());
  Clock::Advance(1);
  EXPECT_TRUE(Win().FullScreen());
  EXPECT_TRUE(PV::Fullscreen);
}

// The window manager may enter or leave full screen on its own (its key or
// button): the window hears it as it hears its own toggle, after the fact.
TEST_F(FullScreen, AChangeTheWindowManagerMadeIsAnnouncedAndFollowed) {
  const Bounds windowed = StartInFullScreen();
  Win().ChooseMenuItem(*Item("FileFullscreen"));
  QCoreApplication::processEvents();
  ASSERT_EQ(Stored(), windowed);
  gHeard.clear();
  modOSXLion::NSWindowDelegate_AddObserver(&Win(), Listen);
  QWidget* frame = Win().Widget()->window();

  frame->showFullScreen();
  QCoreApplication::processEvents();
  EXPECT_TRUE(PV::Fullscreen);
  EXPECT_EQ(Stored(), windowed);  // the full-screen frame is not kept
  frame->showNormal();
  QCoreApplication::processEvents();
  EXPECT_FALSE(PV::Fullscreen);
  EXPECT_EQ(Of(Win()), windowed);
  EXPECT_EQ(gHeard, (std::vector<std::string>{
                        modOSXLion::kWillEnterFullScreen, modOSXLion::kDidEnterFullScreen,
                        modOSXLion::kWillExitFullScreen, modOSXLion::kDidExitFullScreen}));
  modOSXLion::NSWindowDelegate_RemoveObserver(&Win());
}

TEST_F(FullScreen, NotificationsOfAnotherWindowChangeNothing) {
  Start();
  Window other;
  const Bounds before = Stored();
  LocalNotificationCenter& center = LocalNotificationCenter::Get();
  for (const char* name : modOSXLion::kFullScreenNotifications) {
    center.Post(name, &other);
  }
  EXPECT_FALSE(PV::Fullscreen);
  EXPECT_EQ(Stored(), before);
  Win().ChooseMenuItem(*Item("FileFullscreen"));
  QCoreApplication::processEvents();
  center.Post(modOSXLion::kDidExitFullScreen, &other);
  EXPECT_TRUE(PV::Fullscreen);
}

TEST_F(FullScreen, AfterLeavingItAWindowOffTheScreenIsBroughtBack) {
  SetScreensForTests({{0, 0, 800, 600, 0, 0, 800, 600}});
  Start();
  // The windowed place the system gives back lies mostly off the screen.
  Win().SetBounds(700, 500, 463, 336);
  Win().ChooseMenuItem(*Item("FileFullscreen"));
  QCoreApplication::processEvents();
  ASSERT_TRUE(Win().FullScreen());
  Win().ChooseMenuItem(*Item("FileFullscreen"));
  QCoreApplication::processEvents();
  EXPECT_FALSE(Win().FullScreen());
  EXPECT_LE(Win().Left() + Win().Width(), 800);
  EXPECT_LE(Win().Top() + Win().Height(), 600);
}

// The menu bar's edge rule belongs to the window's own mode: in the
// desktop's full screen the bar stays wherever the pointer goes, and the
// board keeps its size.
TEST_F(FullScreen, TheMenuBarStaysWhereverThePointerGoes) {
  Start();
  Win().ChooseMenuItem(*Item("FileFullscreen"));
  QCoreApplication::processEvents();
  ASSERT_TRUE(Win().FullScreen());
  const int w = Win().Width(), h = Win().Height();
  const int board = Win().GameView->Width();
  const QPoint points[] = {{w / 2, h / 2}, {0, h / 2}, {w / 3, h / 3}, {w / 2, 1}, {w / 2, h / 2}};
  for (const QPoint& p : points) {
    SCOPED_TRACE(std::to_string(p.x()) + "," + std::to_string(p.y()));
    MoveTo(Win(), p.x(), p.y());
    EXPECT_EQ(Win().tmrFullscreenToggleMenubar->Mode(), Timer::kModeOff);
    Clock::Advance(300);
    EXPECT_TRUE(Win().MenuBarVisible());
    EXPECT_EQ(Win().GameView->Width(), board);
  }
}

// Systems without the desktop's full screen use the window's own mode.
class OwnFullScreen : public AppTest {
 public:
  void SetUp() override {
    AppTest::SetUp();
    SystemVersion::SetForTests(0x1068);
  }
  void TearDown() override {
    AppTest::TearDown();
    SystemVersion::SetForTests(-1);
    Mouse::SetForTests(std::nullopt);
  }
  void MoveTo(int x, int y) { ::MoveTo(Win(), x, y); }
};

TEST_F(OwnFullScreen, HidesTheMenuBarButAtTheEdgesAndTheGrip) {
  Start();
  const Bounds windowed = Of(Win());
  Win().ChooseMenuItem(*Item("FileFullscreen"));
  EXPECT_TRUE(Win().FullScreen());
  EXPECT_TRUE(PV::Fullscreen);
  EXPECT_FALSE(Win().MenuBarVisible());
  EXPECT_FALSE(Win().cGrowHandle->Visible());
  EXPECT_EQ(Stored(), windowed);
  Win().UpdateMenuItems();
  EXPECT_EQ(Item("FileFullscreen")->Text(), "Fullscreen");

  // Again while in full screen: the bounds kept are not overwritten.
  MyWindowManager::iLeft[0] = 7;
  Win().SetFullscreen(true);
  EXPECT_EQ(Stored().left, 7);

  // The menu bar shows a quarter second after the pointer reaches an edge,
  // and goes again once it has left.
  const int w = Win().Width(), h = Win().Height();
  // clang-format off
  const struct { int x, y; bool shown; } moves[] = {
      {w / 2, h / 2, false}, {0, h / 2, true}, {w / 2, h / 2, false}, {w / 2, 1, true},
      {w / 2, 2, false},     {w - 1, h / 2, true}, {w - 2, h / 2, false}, {w / 2, h - 1, true},
  };
  // clang-format on
  for (const auto& m : moves) {
    SCOPED_TRACE(std::to_string(m.x) + "," + std::to_string(m.y));
    MoveTo(m.x, m.y);
    Clock::Advance(249);
    Clock::Advance(1);
    EXPECT_EQ(Win().MenuBarVisible(), m.shown);
  }

  Win().ChooseMenuItem(*Item("FileFullscreen"));
  EXPECT_FALSE(Win().FullScreen());
  EXPECT_FALSE(PV::Fullscreen);
  EXPECT_TRUE(Win().MenuBarVisible());
  EXPECT_TRUE(Win().cGrowHandle->Visible());
  // A move just before leaving fires outside full screen: the bar stays.
  MoveTo(w / 2, h / 2);
  Clock::Advance(250);
  EXPECT_TRUE(Win().MenuBarVisible());
}

TEST_F(OwnFullScreen, OnASecondScreenTheMenuBarStays) {
  SetScreensForTests({{0, 0, 800, 600, 0, 22, 800, 578}, {800, 0, 800, 600, 800, 0, 800, 600}});
  Start();
  Win().SetBounds(900, 100, 463, 336);
  ASSERT_EQ(MyWindowManager::GetScreenForWindow(&Win()), 1);
  Win().SetFullscreen(true);
  EXPECT_TRUE(Win().FullScreen());
  EXPECT_TRUE(Win().MenuBarVisible());
}

TEST_F(OwnFullScreen, TheMenuBarTimerFiringAfterFullScreenWasLeftShowsTheBar) {
  Start();
  Win().SetFullscreen(true);
  MoveTo(Win().Width() / 2, Win().Height() / 2);  // arms the timer
  ASSERT_EQ(Win().tmrFullscreenToggleMenubar->Mode(), Timer::kModeSingle);
  Win().SetFullscreen(false);
  ASSERT_FALSE(Win().FullScreen());
  // Away from every edge of the windowed window, where full screen would
  // hide the bar.
  const QPoint middle = Win().Widget()->mapToGlobal(QPoint(Win().Width() / 2, Win().Height() / 2));
  Mouse::SetForTests(Mouse::State{middle.x(), middle.y(), false});
  // Whatever hid it meanwhile, outside full screen the bar shows.
  Win().SetMenuBarVisible(false);
  Clock::Advance(250);
  EXPECT_EQ(Win().tmrFullscreenToggleMenubar->Mode(), Timer::kModeOff);
  EXPECT_TRUE(Win().MenuBarVisible());
}

}  // namespace
