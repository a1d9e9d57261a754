#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWindow>
#include <random>
#include <string>
#include <vector>

#include "framework/Canvas.h"
#include "framework/Clock.h"
#include "framework/PagePanel.h"
#include "framework/Window.h"
#include "support/FakeWindowSystem.h"

namespace {

struct Bounds {
  int left, top, width, height;
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

Bounds BoundsOf(const Control& c) {
  return {c.Left(), c.Top(), c.Width(), c.Height()};
}

std::ostream& operator<<(std::ostream& out, const Bounds& b) {
  return out << b.left << "," << b.top << " " << b.width << "x" << b.height;
}

void ShowActive(Window& w) {
  w.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.Widget()->window()));
}

}  // namespace

TEST(EdgeLocks, ControlsFollowTheEdgesTheyAreLockedToBeforeResized) {
  // clang-format off
  struct Case { bool left, top, right, bottom; Bounds after; };
  const Case cases[] = {
      {false, false, false, false, {300, 200, 40, 30}},   // no lock: stays
      {true,  true,  false, false, {300, 200, 40, 30}},
      {false, false, true,  false, {400, 200, 40, 30}},   // keeps its right margin
      {false, false, false, true,  {300, 250, 40, 30}},
      {false, false, true,  true,  {400, 250, 40, 30}},   // the resize grip's corner
      {true,  false, true,  false, {300, 200, 140, 30}},  // stretches
      {true,  true,  true,  true,  {300, 200, 140, 80}},
  };
  // clang-format on
  for (const Case& c : cases) {
    Window w;
    w.SetMinimumSize(100, 100);
    w.SetSize(400, 300);
    auto* control = w.Add<Canvas>();
    control->SetBounds(300, 200, 40, 30);
    control->LockLeft = c.left;
    control->LockTop = c.top;
    control->LockRight = c.right;
    control->LockBottom = c.bottom;
    Bounds seen{};
    w.Resized.Bind([&] { seen = BoundsOf(*control); });
    w.SetSize(500, 350);
    EXPECT_EQ(w.Width(), 500);
    EXPECT_EQ(w.Height(), 350);
    EXPECT_EQ(seen, c.after);
    w.SetSize(400, 300);  // and back
    EXPECT_EQ(BoundsOf(*control), (Bounds{300, 200, 40, 30}));
  }
}

TEST(EdgeLocks, ControlsInsideAControlFollowItsSize) {
  Window w;
  w.SetSize(400, 300);
  auto* frame = w.Add<Canvas>();
  auto* corner = w.Add<Canvas>();
  frame->SetBounds(10, 10, 200, 100);
  frame->LockLeft = frame->LockRight = true;
  corner->SetBounds(180, 20, 20, 20);
  corner->SetParent(frame);
  corner->LockRight = true;
  w.SetSize(450, 300);
  EXPECT_EQ(BoundsOf(*frame), (Bounds{10, 10, 250, 100}));
  EXPECT_EQ(BoundsOf(*corner), (Bounds{230, 20, 20, 20}));
}

TEST(TabOrder, TabFollowsTabIndexThroughControlsAndTheShownPage) {
  Window w;
  w.SetSize(400, 300);
  auto* panel = w.Add<PagePanel>();
  auto* third = w.Add<Canvas>();
  auto* first = w.Add<Canvas>();
  auto* pageB = w.Add<Canvas>();
  auto* pageA = w.Add<Canvas>();
  auto* otherPage = w.Add<Canvas>();
  auto* notFocusable = w.Add<Canvas>();
  panel->SetBounds(0, 100, 200, 100);
  for (Canvas* c : {third, first, pageB, pageA, otherPage}) c->SetAcceptFocus(true);
  first->TabIndex = 1;
  panel->TabIndex = 2;
  third->TabIndex = 3;
  notFocusable->TabIndex = 0;
  pageB->TabIndex = 9;  // within the page
  pageA->TabIndex = 4;
  panel->AddToPage(*pageB, 0);
  panel->AddToPage(*pageA, 0);
  panel->AddToPage(*otherPage, 1);
  ShowActive(w);
  first->SetFocus();
  std::vector<Control*> seen;
  for (int i = 0; i < 4; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    for (Control* c : {first, pageA, pageB, third, otherPage}) {
      if (c->HasFocus()) seen.push_back(c);
    }
  }
  EXPECT_EQ(seen, (std::vector<Control*>{pageA, pageB, third, first}));
}

// A control that is no tab stop takes the focus when asked, never from Tab
// or Shift+Tab (nor from a click), and from it they go on from its place:
// here between b and c, though it was made first.
TEST(TabOrder, AControlThatIsNoTabStopIsPassedByAndTabGoesOnFromItsPlace) {
  Window w;
  w.SetSize(400, 300);
  auto* quiet = w.Add<Canvas>();
  auto* a = w.Add<Canvas>();
  auto* b = w.Add<Canvas>();
  auto* c = w.Add<Canvas>();
  int left = 0;
  for (auto [control, name] : {std::pair{quiet, "quiet"}, {a, "a"}, {b, "b"}, {c, "c"}}) {
    control->Name = name;
    control->SetBounds(left += 50, 10, 40, 40);
    control->SetAcceptFocus(true);
  }
  a->TabIndex = 1;
  b->TabIndex = 3;
  quiet->TabIndex = 4;
  c->TabIndex = 5;
  quiet->SetTabStop(false);
  ShowActive(w);
  // Through the window system, as a player types.
  auto tab = [&](bool forward) {
    QTest::keyClick(w.Widget()->window()->windowHandle(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                    forward ? Qt::NoModifier : Qt::ShiftModifier);
  };
  auto focused = [&]() -> std::string {
    Control* control = w.FocusedControl();
    return control ? control->Name : "nothing";
  };
  quiet->SetFocus();
  EXPECT_EQ(focused(), "quiet");
  tab(true);
  EXPECT_EQ(focused(), "c");
  quiet->SetFocus();
  tab(false);
  EXPECT_EQ(focused(), "b");
  std::vector<std::string> seen;
  for (bool forward : {true, false}) {
    for (int i = 0; i < 4; ++i) {
      tab(forward);
      seen.push_back(focused());
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"c", "a", "b", "c", "b", "a", "c", "b"}));
  QTest::mouseClick(quiet->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(focused(), "b");
  // A stop again, it is one at its place.
  quiet->SetTabStop(true);
  tab(true);
  EXPECT_EQ(focused(), "quiet");
}

TEST(PagePanelTest, ValueShowsOnePageAndPageControlsKeepWindowCoordinates) {
  Window w;
  w.SetSize(300, 200);
  auto* frame = w.Add<Canvas>();
  auto* panel = w.Add<PagePanel>();
  auto* a = w.Add<Canvas>();
  auto* b = w.Add<Canvas>();
  frame->SetBounds(50, 40, 200, 150);
  panel->SetBounds(54, 43, 150, 100);
  panel->SetParent(frame);
  a->SetBounds(60, 50, 10, 10);
  b->SetBounds(80, 70, 10, 10);
  panel->AddToPage(*a, 0);
  panel->AddToPage(*b, 4);
  EXPECT_EQ(panel->PageOf(*a), 0);
  EXPECT_EQ(panel->PageOf(*b), 4);
  EXPECT_EQ(panel->PageOf(*frame), -1);
  EXPECT_EQ(BoundsOf(*b), (Bounds{80, 70, 10, 10}));
  ShowActive(w);
  EXPECT_TRUE(a->Widget()->isVisible());
  EXPECT_FALSE(b->Widget()->isVisible());
  panel->SetValue(4);
  EXPECT_FALSE(a->Widget()->isVisible());
  EXPECT_TRUE(b->Widget()->isVisible());
  EXPECT_TRUE(b->Visible());  // its own flag is untouched
  panel->SetValue(3);         // a page without controls
  EXPECT_FALSE(b->Widget()->isVisible());
  frame->SetLeft(10);  // the frame carries the panel and its pages
  EXPECT_EQ(BoundsOf(*b), (Bounds{40, 70, 10, 10}));
}

TEST(PagePanelTest, PagesAreTransparent) {
  Window w;
  w.BackColor = Color::RGB(0, 0, 0);
  w.SetSize(100, 100);
  auto* behind = w.Add<Canvas>();
  auto* panel = w.Add<PagePanel>();
  auto* onPage = w.Add<Canvas>();
  behind->SetBounds(0, 0, 100, 100);
  behind->Paint.Bind([](Graphics& g) {
    g.ForeColor = Color::RGB(255, 0, 0);
    g.FillRect(0, 0, g.Width(), g.Height());
  });
  panel->SetBounds(10, 10, 80, 80);
  onPage->SetBounds(20, 20, 10, 10);
  onPage->Paint.Bind([](Graphics& g) {
    g.ForeColor = Color::RGB(0, 0, 255);
    g.FillRect(0, 0, g.Width(), g.Height());
  });
  panel->AddToPage(*onPage, 0);
  ShowActive(w);
  QImage shot = w.Widget()->grab().toImage();
  EXPECT_EQ(QColor(shot.pixel(50, 50)), QColor(255, 0, 0));  // through the page
  EXPECT_EQ(QColor(shot.pixel(25, 25)), QColor(0, 0, 255));
}

TEST(WindowFrame, ContentCoordinatesWithoutMenus) {
  Window w;
  w.SetSize(463, 336);
  EXPECT_EQ(w.Widget()->window()->height(), 336);  // no menus: no bar
  w.SetMenuBarVisible(false);
  EXPECT_FALSE(w.MenuBarVisible());
  EXPECT_EQ(w.Height(), 336);
}

// The window system makes a change of full screen some time after the
// window asked for it: the window counts as in once its frame fills the
// screen, and as out once the windowed frame, place and size, is back.
TEST(WindowFrame, AChangeOfFullScreenWaitsForTheWindowSystemToMakeIt) {
  Window w;
  w.SetBounds(60, 80, 463, 336);
  ShowActive(w);
  const Bounds windowed{w.Left(), w.Top(), w.Width(), w.Height()};
  auto bounds = [&w] { return Bounds{w.Left(), w.Top(), w.Width(), w.Height()}; };
  int changes = 0, done = 0;
  w.FullScreenChanged.Bind([&] { ++changes; });
  auto enter = [&] {
    w.SetFullScreen(true, [&] { ++done; });
    EXPECT_TRUE(w.FullScreen());
    EXPECT_TRUE(w.ChangingFullScreen());
    EXPECT_EQ(changes + done, 0);
    QCoreApplication::processEvents();  // the window system's new frame
    EXPECT_FALSE(w.ChangingFullScreen());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(changes, 1);
    done = changes = 0;
    ASSERT_NE(w.Width(), windowed.width);
  };

  enter();
  // The frame is the window system's: a new one asked for meanwhile would
  // only take the window out of full screen behind its back.
  const Bounds full = bounds();
  w.SetBounds(10, 10, 500, 400);
  w.SetSize(500, 400);
  w.SetPosition(10, 10);
  QCoreApplication::processEvents();
  EXPECT_EQ(bounds(), full);
  EXPECT_TRUE(w.FullScreen());
  w.SetFullScreen(false, [&] { ++done; });
  EXPECT_FALSE(w.FullScreen());
  EXPECT_TRUE(w.LeavingFullScreen());
  EXPECT_EQ(changes + done, 0);
  w.SetBounds(10, 10, 500, 400);
  QCoreApplication::processEvents();
  EXPECT_FALSE(w.LeavingFullScreen());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(bounds(), windowed);

  // Should the window system never make the change, it counts as made
  // after five seconds all the same, either way.
  done = changes = 0;
  enter();
  w.SetFullScreen(false, [&] { ++done; });
  Clock::Advance(4999);
  EXPECT_TRUE(w.LeavingFullScreen());
  Clock::Advance(1);
  EXPECT_FALSE(w.LeavingFullScreen());
  EXPECT_EQ(done, 1);
  EXPECT_EQ(changes, 1);
  QCoreApplication::processEvents();
  done = changes = 0;
  w.SetFullScreen(true, [&] { ++done; });
  Clock::Advance(5000);
  EXPECT_FALSE(w.ChangingFullScreen());
  EXPECT_EQ(done + changes, 2);
  QCoreApplication::processEvents();  // the frame, late: nothing more to say
  EXPECT_TRUE(w.FullScreen());
  EXPECT_EQ(done + changes, 2);

  // Undone before the window system made it: nothing changed, and there is
  // nothing to wait for.
  done = changes = 0;
  w.SetFullScreen(false);
  w.SetFullScreen(true, [&] { ++done; });
  EXPECT_TRUE(w.FullScreen());
  EXPECT_FALSE(w.ChangingFullScreen());
  EXPECT_EQ(done, 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(changes, 0);
  w.SetFullScreen(false);
  QCoreApplication::processEvents();
  EXPECT_EQ(bounds(), windowed);
}

// A report of the state before may reach the window after a change was
// asked for: a window manager's answer to an earlier request, read late.
// The change still waits for the state asked for, its asker is told once it
// is made, and the frame stays the window system's meanwhile.
TEST(WindowFrame, ALateReportOfTheStateBeforeLeavesAChangeWaiting) {
  Window w;
  w.SetBounds(60, 80, 463, 336);
  ShowActive(w);
  auto bounds = [&w] { return Bounds{w.Left(), w.Top(), w.Width(), w.Height()}; };
  const Bounds windowed = bounds();
  int changes = 0, done = 0;
  w.FullScreenChanged.Bind([&] { ++changes; });
  QWidget* frame = w.Widget()->window();
  for (bool in : {true, false}) {
    SCOPED_TRACE(in ? "in" : "out");
    w.SetFullScreen(in, [&] { ++done; });
    frame->overrideWindowState(in ? Qt::WindowNoState : Qt::WindowFullScreen);
    EXPECT_TRUE(w.ChangingFullScreen());
    EXPECT_EQ(w.FullScreen(), in);
    const Bounds before = bounds();
    w.SetBounds(10, 10, 500, 400);
    EXPECT_EQ(bounds(), before);
    EXPECT_EQ(changes + done, 0);
    QCoreApplication::processEvents();  // the change asked for, made
    EXPECT_FALSE(w.ChangingFullScreen());
    EXPECT_EQ(w.FullScreen(), in);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(changes, 1);
    done = changes = 0;
  }
  EXPECT_EQ(bounds(), windowed);
}

// Where the window system's own mark of full screen can be read, the window
// follows it and the frame once the reports stop: a window manager that
// takes the mark off and keeps the screen's frame has let the window out,
// and at the bound the window is as the mark says, not as the toolkit was
// asked, which may never have reached the window system.
TEST(WindowFrame, TheWindowSystemsOwnMarkSettlesAChange) {
  FakeWindowSystem windowSystem;
  Window w;
  w.SetBounds(60, 80, 463, 336);
  ShowActive(w);
  auto bounds = [&w] { return Bounds{w.Left(), w.Top(), w.Width(), w.Height()}; };
  const Bounds windowed = bounds();
  int changes = 0, done = 0;
  w.FullScreenChanged.Bind([&] { ++changes; });
  windowSystem.mark = true;
  w.SetFullScreen(true);
  QCoreApplication::processEvents();
  ASSERT_TRUE(w.FullScreen());
  ASSERT_FALSE(w.ChangingFullScreen());
  changes = 0;

  // Out: the mark taken off, the frame still the screen's.
  w.SetFullScreen(false, [&] { ++done; });
  QWidget* frame = w.Widget()->window();
  const QRect screen = frame->screen()->geometry();
  frame->setGeometry(screen);
  windowSystem.mark = false;
  Clock::Advance(399);
  EXPECT_TRUE(w.LeavingFullScreen());
  Clock::Advance(1);
  EXPECT_FALSE(w.ChangingFullScreen());
  EXPECT_EQ(done, 1);
  EXPECT_EQ(changes, 1);
  QCoreApplication::processEvents();
  w.SetBounds(windowed.left, windowed.top, windowed.width, windowed.height);
  QCoreApplication::processEvents();
  EXPECT_EQ(bounds(), windowed);

  // In, with neither the mark nor the frame ever coming: at the bound the
  // window is windowed, as the window system shows it, and so is the
  // toolkit's state.
  done = changes = 0;
  w.SetFullScreen(true, [&] { ++done; });
  Clock::Advance(5000);
  EXPECT_FALSE(w.ChangingFullScreen());
  EXPECT_FALSE(w.FullScreen());
  EXPECT_FALSE(frame->isFullScreen());
  EXPECT_EQ(done + changes, 0);
  QCoreApplication::processEvents();
  EXPECT_FALSE(w.FullScreen());
  EXPECT_EQ(bounds(), windowed);
}

// Where the window system does not do full screen, asking for it would
// only make the window say it is in full screen.
TEST(WindowFrame, ADesktopWithoutFullScreenLeavesTheWindowAsItIs) {
  FakeWindowSystem windowSystem;
  Window w;
  w.SetBounds(60, 80, 463, 336);
  ShowActive(w);
  windowSystem.doesFullScreen = false;
  EXPECT_FALSE(w.FullScreenAvailable());
  int done = 0;
  w.SetFullScreen(true, [&] { ++done; });
  EXPECT_FALSE(w.FullScreen());
  EXPECT_FALSE(w.ChangingFullScreen());
  QCoreApplication::processEvents();
  EXPECT_EQ((Bounds{w.Left(), w.Top(), w.Width(), w.Height()}), (Bounds{60, 80, 463, 336}));
  EXPECT_EQ(done, 0);
  windowSystem.doesFullScreen = true;
  EXPECT_TRUE(w.FullScreenAvailable());  // the test platform does it

  // Nor does a window in full screen leave it once the window manager is
  // gone: nobody would give the windowed frame back.
  w.SetFullScreen(true);
  QCoreApplication::processEvents();
  ASSERT_TRUE(w.FullScreen());
  const Bounds full{w.Left(), w.Top(), w.Width(), w.Height()};
  windowSystem.doesFullScreen = false;
  w.SetFullScreen(false, [&] { ++done; });
  EXPECT_TRUE(w.FullScreen());
  EXPECT_FALSE(w.ChangingFullScreen());
  QCoreApplication::processEvents();
  Clock::Advance(5000);
  EXPECT_TRUE(w.FullScreen());
  EXPECT_EQ((Bounds{w.Left(), w.Top(), w.Width(), w.Height()}), full);
  EXPECT_EQ(done, 0);
}

// A window manager that ends may leave its mark of full screen on a window
// whose frame is windowed. The mark then stays for two seconds from the
// last window manager's going: one that restarts finds it and fills the
// screen again, and the window follows. Only when none has come back by
// then is the mark taken off, so that one started later leaves the window
// as it is.
namespace {

// A window in full screen, then windowed with the mark left on, as a
// window manager that ends leaves it.
void LeftMarked(FakeWindowSystem& system, Window& w) {
  w.SetBounds(60, 80, 463, 336);
  ShowActive(w);
  system.mark = true;
  system.managerRuns = true;
  w.SetFullScreen(true);
  QCoreApplication::processEvents();
  Clock::Advance(400);
  ASSERT_TRUE(w.FullScreen());
  w.SetFullScreen(false);  // the frame back, the mark left on
  QCoreApplication::processEvents();
  Clock::Advance(400);
  ASSERT_FALSE(w.FullScreen());
  ASSERT_FALSE(w.ChangingFullScreen());
}

}  // namespace

TEST(WindowFrame, AGoneWindowManagersMarkWaitsForOneThatComesBack) {
  for (bool comesBack : {false, true}) {
    SCOPED_TRACE(comesBack ? "one comes back" : "none comes back");
    FakeWindowSystem windowSystem;
    Window w;
    LeftMarked(windowSystem, w);
    windowSystem.ManagerGoes();
    Clock::Advance(1000);
    EXPECT_FALSE(w.FullScreen());
    EXPECT_EQ(windowSystem.mark, true);
    if (comesBack) windowSystem.ManagerComes();
    Clock::Advance(1399);
    EXPECT_EQ(windowSystem.mark, true);
    Clock::Advance(1);
    EXPECT_EQ(windowSystem.mark, comesBack);
    if (comesBack) {
      w.Widget()->window()->windowHandle()->setWindowStates(Qt::WindowFullScreen);
      QCoreApplication::processEvents();
      Clock::Advance(400);
      EXPECT_TRUE(w.FullScreen());
      EXPECT_FALSE(w.ChangingFullScreen());
    }
  }
}

// Window managers that come and go, one after another: the mark comes off
// no sooner than two seconds after the last one went, and no later than a
// look after that once none is back.
TEST(WindowFrame, AGoneWindowManagersMarkCountsFromTheLastGoing) {
  struct Step {
    int at;  // ms after the first going
    bool comes;
  };
  std::vector<std::vector<Step>> cases = {
      {{0, false}},
      {{0, false}, {1000, true}, {1500, false}},
      {{0, false}, {300, true}, {350, false}, {1990, true}, {2100, false}},
      {{0, false}, {1999, true}, {2600, false}, {2700, true}},
  };
  // And sequences of a fixed seed, as a player's desktop might restart them.
  std::mt19937 random(46);
  for (int i = 0; i < 30; ++i) {
    std::vector<Step> steps{{0, false}};
    for (int t = 0, n = 1 + static_cast<int>(random() % 6); n > 0; --n) {
      t += 50 + static_cast<int>(random() % 1500);
      steps.push_back({t, !steps.back().comes});
    }
    cases.push_back(steps);
  }
  for (const std::vector<Step>& steps : cases) {
    std::string trace;
    for (const Step& step : steps) trace += (step.comes ? " +" : " -") + std::to_string(step.at);
    SCOPED_TRACE(trace);
    FakeWindowSystem windowSystem;
    Window w;
    LeftMarked(windowSystem, w);
    int now = 0, lastGoing = 0;
    size_t next = 0;
    while (now < steps.back().at + 3000) {
      while (next < steps.size() && steps[next].at == now) {
        if (steps[next].comes) {
          windowSystem.ManagerComes();
        } else {
          windowSystem.ManagerGoes();
          lastGoing = now;
        }
        ++next;
      }
      Clock::Advance(1);
      ++now;
      if (windowSystem.marksCleared > 0) break;
    }
    if (steps.back().comes) {
      EXPECT_EQ(windowSystem.marksCleared, 0);
    } else {
      ASSERT_EQ(windowSystem.marksCleared, 1);
      EXPECT_GE(now - lastGoing, 2000);
    }
  }
}

// However late the window manager changes its mark, and whatever the
// toolkit made of it, the window follows once it settles: here one that
// takes its mark off long after the looks of the last change, keeping the
// screen's frame, as one that never saw the windowed frame does.
TEST(WindowFrame, TheWindowFollowsItsMarkHoweverLateItChanges) {
  FakeWindowSystem windowSystem;
  Window w;
  w.SetBounds(60, 80, 463, 336);
  ShowActive(w);
  int changes = 0;
  w.FullScreenChanged.Bind([&] { ++changes; });
  windowSystem.mark = true;
  w.SetFullScreen(true);
  QCoreApplication::processEvents();
  Clock::Advance(400);
  ASSERT_TRUE(w.FullScreen());
  ASSERT_FALSE(w.ChangingFullScreen());
  Clock::Advance(60000);
  changes = 0;

  windowSystem.Mark(w, false);
  Clock::Advance(399);
  EXPECT_TRUE(w.FullScreen());
  Clock::Advance(1);
  EXPECT_FALSE(w.FullScreen());
  EXPECT_FALSE(w.ChangingFullScreen());
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(w.Widget()->window()->isFullScreen());
  Clock::Advance(1000);
  EXPECT_EQ(w.FullScreenShownFor(1000), false);
}

// Where the window system keeps the windows' places to itself, the place
// the toolkit gives is its own guess: a frame of the screen's size is full
// screen wherever it says it lies. Here a window manager fills the screen
// unasked, and the toolkit reports nothing of it but the frame.
TEST(WindowFrame, WhereThePlaceIsNotToldTheScreensSizeIsFullScreen) {
  for (bool tellsPlaces : {true, false}) {
    SCOPED_TRACE(tellsPlaces ? "places told" : "places kept");
    FakeWindowSystem windowSystem;
    windowSystem.tellsPlaces = tellsPlaces;
    windowSystem.mark = false;
    Window w;
    w.SetBounds(60, 80, 463, 336);
    ShowActive(w);
    QWidget* frame = w.Widget()->window();
    frame->setGeometry(frame->screen()->geometry().translated(3, 30));
    windowSystem.Mark(w, true);
    QCoreApplication::processEvents();
    Clock::Advance(400);
    EXPECT_EQ(w.FullScreen(), !tellsPlaces);
    EXPECT_FALSE(w.ChangingFullScreen());
  }
}
