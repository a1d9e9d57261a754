/*
 * Checks how MyWindowManager keeps named window bounds as text records of "key left top width
 * height" joined by commas, stores a window's bounds under a key, restores them within size limits
 * and the available screen area, and picks a window's screen. The records live in five parallel
 * static vectors shared by every test, so SetUp empties them and sets one main screen, and
 * table-driven tests call SetUp again for each case. The tests that show the window wait for the
 * window system to report its decoration, and they process events so full-screen changes finish.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <limits>
#include <optional>

#include "framework/MenuBar.h"
#include "framework/Screen.h"
#include "framework/Window.h"
#include "platform/SystemVersion.h"
#include "storage/MyWindowManager.h"

namespace {

// Compared field by field, so one EXPECT_EQ checks position and size together.
struct Bounds {
  int left, top, width, height;
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

// Printed as "left,top widthxheight" so a failed comparison shows readable bounds.
std::ostream& operator<<(std::ostream& out, const Bounds& b) {
  return out << b.left << "," << b.top << " " << b.width << "x" << b.height;
}

Bounds Of(const Window& w) {
  return {w.Left(), w.Top(), w.Width(), w.Height()};
}

// A main screen with a 22-point menu bar and a 78-point dock.
const ScreenInfo kMain{0, 0, 1440, 900, 0, 22, 1440, 800};

class MyWindowManagerTest : public ::testing::Test {
 protected:
  // The vectors are static and outlive each test, so they are emptied here. The minimum size of
  // 463x336 is what the "too small" cases are raised to.
  void SetUp() override {
    MyWindowManager::sKey.clear();
    MyWindowManager::iLeft.clear();
    MyWindowManager::iTop.clear();
    MyWindowManager::iWidth.clear();
    MyWindowManager::iHeight.clear();
    SetScreensForTests({kMain});
    window.SetMinimumSize(463, 336);
  }
  // Clears the screen list and the version override after each test, so neither reaches the next
  // one.
  void TearDown() override {
    SetScreensForTests({});
    SystemVersion::SetForTests(-1);
  }
  Window window;
};

}  // namespace

// Records keep their order when read, and negative coordinates survive a round trip to the same
// text.
TEST_F(MyWindowManagerTest, BoundsTextBothWays) {
  const std::string text = "gameWindow 120 144 463 336,my_window -1280 -20 800 600";
  MyWindowManager::WindowBoundsFromString(text);
  ASSERT_EQ(MyWindowManager::sKey.size(), 2u);
  EXPECT_EQ(MyWindowManager::sKey[1], "my_window");
  EXPECT_EQ(MyWindowManager::iLeft[1], -1280);
  EXPECT_EQ(MyWindowManager::iTop[1], -20);
  EXPECT_EQ(MyWindowManager::iWidth[0], 463);
  EXPECT_EQ(MyWindowManager::iHeight[0], 336);
  EXPECT_EQ(MyWindowManager::WindowBoundsString(), text);
}

// Fields are read leniently. A non-number reads as 0, and two blanks make an empty field that
// shifts the rest, so the 8 is dropped. Numbers are cut at the first unusable character except
// that 1e3 gives 1000. Empty records are skipped, and records with a missing, zero or negative
// width or height are dropped.
TEST_F(MyWindowManagerTest, RecordsReadFromTextWithMissingOrOddFields) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    const char* text;
    const char* records;  // as written back
  };
  Case cases[] = {
      {"", ""},
      {"a x 2 3 4", "a 0 2 3 4"},
      {"a  5 6 7 8", "a 0 5 6 7"},  // two blanks make an empty field
      {"a 1.9 -1.9 7abc 1e3", "a 1 -1 7 1000"},
      {",a 1 2 3 4,,b 5 6 7 8,", "a 1 2 3 4,b 5 6 7 8"},
      // A window of no area has no place to come back to; a missing size is
      // none.
      {"a 1 2", ""},
      {"a 1 2 0 0,b 1 2 3 4,c 1 2 3 0,d 1 2 -3 4,e 1 2 3 -4", "b 1 2 3 4"},
      {"a 99999999999 -99999999999 1 1", "a 2147483647 -2147483648 1 1"},
  };
  for (const auto& c : cases) {
    // Starts each case from empty vectors and one screen.
    SetUp();
    MyWindowManager::WindowBoundsFromString(c.text);
    EXPECT_EQ(MyWindowManager::WindowBoundsString(), c.records) << c.text;
  }
  // The last case is still held, so its out-of-range values show clamping to the int32 limits.
  EXPECT_EQ(MyWindowManager::iLeft[0], kMax);
  EXPECT_EQ(MyWindowManager::iTop[0], kMin);
}

// Three reads of the same text leave two records, not six, because each read replaces what was
// held. An empty text clears the records.
TEST_F(MyWindowManagerTest, ReadingTheTextAgainReplacesWhatWasHeld) {
  const std::string text = "gameWindow 120 144 463 336,other 1 2 500 400";
  for (int i = 0; i < 3; ++i) MyWindowManager::WindowBoundsFromString(text);
  EXPECT_EQ(MyWindowManager::WindowBoundsString(), text);
  for (auto* v : {&MyWindowManager::iLeft, &MyWindowManager::iTop, &MyWindowManager::iWidth,
                  &MyWindowManager::iHeight}) {
    EXPECT_EQ(v->size(), 2u);
  }
  MyWindowManager::WindowBoundsFromString("");
  EXPECT_TRUE(MyWindowManager::sKey.empty());
  EXPECT_TRUE(MyWindowManager::iLeft.empty());
}

// A second store under the same key replaces the first record. A null window stores nothing. The
// key's blank is written as an underscore, yet looking up "my window" still finds the record.
TEST_F(MyWindowManagerTest, StoreBoundsKeepsOneRecordPerKeyWithBlanksReplaced) {
  window.SetBounds(100, 120, 500, 400);
  MyWindowManager::StoreBounds(&window, "my window");
  window.SetBounds(150, 160, 600, 450);
  MyWindowManager::StoreBounds(&window, "my window");
  MyWindowManager::StoreBounds(nullptr, "other");
  EXPECT_EQ(MyWindowManager::WindowBoundsString(), "my_window 150 160 600 450");

  Window other;
  MyWindowManager::GetBounds(&other, "my window");
  EXPECT_EQ(Of(other), (Bounds{150, 160, 600, 450}));
}

// Main screen area runs from y 22 to 822, and a top margin keeps windows at y 44 or lower. A
// stored size below the minimum is raised, and the position is kept. With no usable record the
// window's own bounds are limited, so -300,10 300x200 becomes 0,44 463x336. Clamped huge values
// shrink to the area, giving a height of 822-44=778.
TEST_F(MyWindowManagerTest, GetBoundsLimitsSizeAndKeepsTheWindowOnScreen) {
  struct Case {
    const char* name;
    const char* stored;
    Bounds own;
    Bounds expected;
  };
  Case cases[] = {
      {"stored bounds", "gameWindow 120 144 600 500", {0, 0, 463, 336}, {120, 144, 600, 500}},
      {"too small for the window",
       "gameWindow 120 144 200 100",
       {0, 0, 463, 336},
       {120, 144, 463, 336}},
      {"zero size from a damaged record", "gameWindow", {0, 0, 463, 336}, {0, 44, 463, 336}},
      {"no record: own bounds, limited", "", {-300, 10, 300, 200}, {0, 44, 463, 336}},
      {"far beyond every screen",
       "gameWindow 2147483647 -2147483648 2147483647 2147483647",
       {0, 0, 463, 336},
       {0, 44, 1440, 778}},
  };
  for (const auto& c : cases) {
    SetUp();
    MyWindowManager::WindowBoundsFromString(c.stored);
    // Set for each case so the maximum size never limits the expected sizes.
    window.SetMaximumSize(32000, 32000);
    window.SetBounds(c.own.left, c.own.top, c.own.width, c.own.height);
    MyWindowManager::GetBounds(&window, "gameWindow");
    EXPECT_EQ(Of(window), c.expected) << c.name;
  }
  // The huge record is still held. The new maximum limits it to 700x500, and the right edge pulls
  // left to 1440-700=740.
  window.SetMaximumSize(700, 500);
  MyWindowManager::GetBounds(&window, "gameWindow");
  EXPECT_EQ(Of(window), (Bounds{740, 44, 700, 500}));
  MyWindowManager::GetBounds(nullptr, "gameWindow");
}

// The area spans x 0..1440 and y 22..822, and the top is kept at 44 or lower. Examples: 1200+500
// passes 1440, so left becomes 940. 600+400 passes 822, so top becomes 422. A height of 900
// becomes 778 from the top of 44.
TEST_F(MyWindowManagerTest, CheckWindowBoundsMovesAndShrinksIntoTheAvailableArea) {
  struct Case {
    const char* name;
    Bounds before, after;
  };
  Case cases[] = {
      {"inside", {100, 100, 500, 400}, {100, 100, 500, 400}},
      {"left of the area", {-50, 100, 500, 400}, {0, 100, 500, 400}},
      {"closer than a title bar to the top", {100, 30, 500, 400}, {100, 44, 500, 400}},
      {"taller than the area", {100, 100, 500, 900}, {100, 44, 500, 778}},
      {"past the right edge", {1200, 100, 500, 400}, {940, 100, 500, 400}},
      {"past the bottom edge", {100, 600, 500, 400}, {100, 422, 500, 400}},
      {"wider than the area", {0, 100, 2000, 400}, {0, 100, 1440, 400}},
  };
  for (const auto& c : cases) {
    window.SetBounds(c.before.left, c.before.top, c.before.width, c.before.height);
    MyWindowManager::CheckWindowBounds(&window);
    EXPECT_EQ(Of(window), c.after) << c.name;
  }
  MyWindowManager::CheckWindowBounds(nullptr);
}

// The whole frame stays in the available area: the menu bar above the
// content area and the window system's decoration around both, which it
// reports once it shows the window. Until then a title bar's room is kept
// above the menu bar, as at a first start, which asks for the top left.
TEST_F(MyWindowManagerTest, CheckWindowBoundsKeepsTheWholeFrameInTheAvailableArea) {
  // Before showing, bounds are of the content area, so the top is 22 for the area, 22 for a title
  // bar and the menu bar's height.
  MenuBar menus;
  menus.Append(std::make_unique<MenuItem>("FileMenu", "&File", "", true));
  window.SetMenuBar(&menus);
  const int bar = window.MenuBarHeight();
  ASSERT_GT(bar, 10);
  window.SetBounds(0, 0, 463, 336);
  MyWindowManager::CheckWindowBounds(&window);
  EXPECT_EQ(Of(window), (Bounds{0, 22 + 22 + bar, 463, 336}));

  window.Show();
  // The window system reports its decoration once the window is on screen.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.Decoration().has_value(); }));
  const std::optional<Window::Margins> d = window.Decoration();
  ASSERT_TRUE(d);
  // Once decoration is known, the top is the area top plus the menu bar plus the decoration's top.
  const int top = 22 + bar + d->top;  // the content area's highest place
  struct Case {
    const char* name;
    Bounds before, after;
  };
  const Case cases[] = {
      {"inside", {100, 100, 500, 400}, {100, 100, 500, 400}},
      {"title bar above the area", {100, top - 1, 500, 400}, {100, top, 500, 400}},
      {"left border off the area", {-40, 100, 500, 400}, {d->left, 100, 500, 400}},
      {"right border off the area",
       {1440 - d->right - 499, 100, 500, 400},
       {1440 - d->right - 500, 100, 500, 400}},
      {"bottom border off the area",
       {100, 822 - d->bottom - 399, 500, 400},
       {100, 822 - d->bottom - 400, 500, 400}},
      {"taller than the area", {100, 100, 500, 900}, {100, top, 500, 822 - d->bottom - top}},
      {"wider than the area", {0, 100, 2000, 400}, {d->left, 100, 1440 - d->left - d->right, 400}},
  };
  for (const auto& c : cases) {
    window.SetBounds(c.before.left, c.before.top, c.before.width, c.before.height);
    // Lets the window system report the new geometry before it is checked.
    QCoreApplication::processEvents();
    MyWindowManager::CheckWindowBounds(&window);
    EXPECT_EQ(Of(window), c.after) << c.name;
  }
  // Detaches the local menu bar, which goes out of scope before the fixture's window.
  window.SetMenuBar(nullptr);
}

// Windowed bounds are what a start after a quit in full screen comes back
// to: a frame of the screen's is never kept as such.
TEST_F(MyWindowManagerTest, StoreBoundsKeepsNoFrameOfTheScreens) {
  // A frame equal to either screen's full frame is never stored, and the earlier record stays.
  // Nothing is stored while entering full screen, while in it or while leaving it. Only once back
  // in a window are the bounds 300 200 600 450 stored.
  window.SetBounds(100, 120, 500, 400);
  MyWindowManager::StoreBounds(&window, "gameWindow");
  const std::string kept = MyWindowManager::WindowBoundsString();
  const ScreenInfo second{1440, 0, 1024, 768, 1440, 0, 1024, 768};
  SetScreensForTests({kMain, second});
  for (const ScreenInfo& s : {kMain, second}) {
    window.SetBounds(s.Left, s.Top, s.Width, s.Height);
    MyWindowManager::StoreBounds(&window, "gameWindow");
    EXPECT_EQ(MyWindowManager::WindowBoundsString(), kept) << s.Left;
  }

  window.SetBounds(300, 200, 600, 450);
  window.Show();
  window.SetFullScreen(true);
  ASSERT_TRUE(window.ChangingFullScreen());
  MyWindowManager::StoreBounds(&window, "gameWindow");
  EXPECT_EQ(MyWindowManager::WindowBoundsString(), kept) << "on the way in";
  QCoreApplication::processEvents();
  ASSERT_FALSE(window.ChangingFullScreen());
  MyWindowManager::StoreBounds(&window, "gameWindow");
  EXPECT_EQ(MyWindowManager::WindowBoundsString(), kept) << "in full screen";
  window.SetFullScreen(false);
  ASSERT_TRUE(window.LeavingFullScreen());
  MyWindowManager::StoreBounds(&window, "gameWindow");
  EXPECT_EQ(MyWindowManager::WindowBoundsString(), kept) << "on the way out";
  QCoreApplication::processEvents();
  ASSERT_FALSE(window.ChangingFullScreen());
  MyWindowManager::StoreBounds(&window, "gameWindow");
  EXPECT_EQ(MyWindowManager::WindowBoundsString(), "gameWindow 300 200 600 450");
}

// A window manager started while the window was in full screen does not
// know its windowed frame, and gives back all of the available area on the
// way out: such a frame, its decoration included, is never kept either.
TEST_F(MyWindowManagerTest, StoreBoundsKeepsNoFrameThatFillsTheAvailableArea) {
  // The area is 1440x800 from y 22. A frame whose content area plus decoration and menu bar covers
  // it exactly, or goes past it, is not stored. One point narrower or shorter is stored.
  MenuBar menus;
  menus.Append(std::make_unique<MenuItem>("FileMenu", "&File", "", true));
  window.SetMenuBar(&menus);
  const int bar = window.MenuBarHeight();
  window.Show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.Decoration().has_value(); }));
  const Window::Margins d = *window.Decoration();
  // The content area of a frame that covers the available area exactly.
  const Bounds filling{d.left, 22 + d.top + bar, 1440 - d.left - d.right,
                       800 - d.top - bar - d.bottom};
  window.SetBounds(100, 120, 500, 400);
  MyWindowManager::StoreBounds(&window, "gameWindow");
  const std::string kept = MyWindowManager::WindowBoundsString();
  struct Case {
    const char* name;
    Bounds bounds;
    bool keptAsIs;
  };
  const Case cases[] = {
      {"filling the available area", filling, false},
      {"reaching past it",
       {filling.left - 1, filling.top - 1, filling.width + 3, filling.height + 3},
       false},
      {"a point narrower",
       {filling.left + 1, filling.top, filling.width - 1, filling.height},
       true},
      {"a point shorter", {filling.left, filling.top, filling.width, filling.height - 1}, true},
  };
  for (const Case& c : cases) {
    window.SetBounds(c.bounds.left, c.bounds.top, c.bounds.width, c.bounds.height);
    // Makes sure the window took the bounds as given, so what gets stored is known.
    ASSERT_EQ(Of(window), c.bounds) << c.name;
    MyWindowManager::StoreBounds(&window, "gameWindow");
    // keptAsIs holds when the stored text changed, that is, when the new bounds were written.
    EXPECT_EQ(MyWindowManager::WindowBoundsString() != kept, c.keptAsIs) << c.name;
    // Restores the earlier record before the next case.
    MyWindowManager::WindowBoundsFromString(kept);
  }
  window.SetMenuBar(nullptr);
}

// In native full screen the bounds stay as they are, even when the only screen is smaller than the
// window.
TEST_F(MyWindowManagerTest, CheckWindowBoundsLeavesNativeFullScreenAlone) {
  window.Show();
  window.SetFullScreen(true);
  ASSERT_TRUE(window.FullScreen());
  SetScreensForTests({{0, 0, 200, 200, 0, 0, 200, 200}});  // smaller than the window
  Bounds before = Of(window);
  MyWindowManager::CheckWindowBounds(&window);
  EXPECT_EQ(Of(window), before);
  // Also on the way out, until the windowed frame is back.
  QCoreApplication::processEvents();
  before = Of(window);
  window.SetFullScreen(false);
  ASSERT_TRUE(window.LeavingFullScreen());
  MyWindowManager::CheckWindowBounds(&window);
  EXPECT_EQ(Of(window), before);
  // Lets leaving full screen finish before TearDown clears the screens.
  QCoreApplication::processEvents();
}

// Screen 0 spans x 0..1000, screen 1 spans 1000..2000 and screen 2 spans -1000..0. The screen with
// the largest horizontal overlap wins. A window with no overlap gets 0, and a null window gets -1.
// The minimum size is set to zero so the bounds are taken exactly.
TEST_F(MyWindowManagerTest, ScreenForWindowIsTheOneWithTheLargestPart) {
  ScreenInfo left{0, 0, 1000, 800, 0, 22, 1000, 778};
  ScreenInfo right{1000, 0, 1000, 800, 1000, 0, 1000, 800};
  ScreenInfo leftOfMain{-1000, 0, 1000, 800, -1000, 0, 1000, 800};
  SetScreensForTests({left, right, leftOfMain});
  window.SetMinimumSize(0, 0);
  struct Case {
    Bounds window;
    int screen;
  };
  for (Case c : {Case{{900, 100, 400, 300}, 1},  // 100 on screen 0, 300 on screen 1
                 {{700, 100, 400, 300}, 0},
                 {{800, 100, 400, 300}, 0},  // a tie goes to the lower index
                 {{5000, 5000, 400, 300}, 0},
                 {{-700, 100, 500, 300}, 2}}) {
    window.SetBounds(c.window.left, c.window.top, c.window.width, c.window.height);
    EXPECT_EQ(MyWindowManager::GetScreenForWindow(&window), c.screen) << c.window;
  }
  EXPECT_EQ(MyWindowManager::GetScreenForWindow(nullptr), -1);

  // Kept on its own screen's area, not the main one's.
  window.SetBounds(1700, 100, 500, 400);
  // The window spans 1700..2200 on screen 1, whose area ends at 2000, so left becomes
  // 2000-500=1500.
  MyWindowManager::CheckWindowBounds(&window);
  EXPECT_EQ(Of(window), (Bounds{1500, 100, 500, 400}));
}
