#include <gtest/gtest.h>

#include <QTest>
#include <QWheelEvent>

#include "framework/Canvas.h"
#include "framework/TextField.h"
#include "framework/Window.h"
#include "framework/internal/Widgets.h"

namespace {

// A control kind that takes the focus from a click, as text fields do.
class ClickFocusCanvas : public Canvas {
 public:
  using Canvas::Canvas;

 protected:
  bool TakesFocusOnClick() const override { return true; }
};

void ShowActive(Window& w) {
  w.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.Widget()->window()));
}

// A key as the window system delivers it.
void PressKey(Window& w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(w.Widget()->window()->windowHandle(), key, modifiers);
}

}  // namespace

TEST(ControlTree, NestingEitherWayKeepsWindowCoordinatesAndFreesEachWidgetOnce) {
  // Runs under AddressSanitizer: a widget freed twice stops the program.
  for (bool shown : {false, true}) {
    auto w = std::make_unique<Window>();
    w->SetSize(400, 300);
    auto* earlyHost = w->Add<Canvas>();
    auto* earlyGuest = w->Add<Canvas>();
    auto* lateHost = w->Add<Canvas>();
    auto* lateGuest = w->Add<Canvas>();
    auto* deepGuest = w->Add<Canvas>();
    earlyHost->SetBounds(10, 10, 200, 200);
    lateGuest->SetBounds(20, 30, 50, 50);
    lateHost->SetBounds(250, 10, 100, 100);
    earlyGuest->SetBounds(260, 40, 20, 20);
    earlyGuest->SetVisible(false);
    deepGuest->SetBounds(25, 35, 5, 5);

    lateGuest->SetParent(earlyHost);  // into a control made before it
    earlyGuest->SetParent(lateHost);  // into a control made after it
    deepGuest->SetParent(lateGuest);  // two levels down
    lateHost->SetParent(lateHost);    // refused: into itself
    earlyHost->SetParent(deepGuest);  // refused: into its own child

    EXPECT_EQ(earlyHost->Parent(), nullptr);
    EXPECT_EQ(lateHost->Parent(), nullptr);
    EXPECT_EQ(deepGuest->Parent(), lateGuest);
    EXPECT_EQ(lateGuest->Left(), 20);
    EXPECT_EQ(lateGuest->Top(), 30);
    EXPECT_EQ(deepGuest->Left(), 25);
    EXPECT_EQ(earlyGuest->Left(), 260);
    EXPECT_FALSE(earlyGuest->Visible());  // a move keeps the control hidden
    earlyHost->SetLeft(15);
    EXPECT_EQ(deepGuest->Left(), 30);  // children move with their parent
    if (shown) ShowActive(*w);
    w.reset();
  }
}

TEST(ControlTree, LaterControlsLieInFrontAmongTheirSiblings) {
  Window w;
  auto* host = w.Add<Canvas>();
  auto* a = w.Add<Canvas>();
  auto* b = w.Add<Canvas>();
  host->SetBounds(0, 0, 100, 100);
  b->SetParent(host);
  a->SetParent(host);  // moved in last, but made before b
  auto children = host->Widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(children.size(), 2);
  EXPECT_EQ(children[0], a->Widget());  // Qt lists children back to front
  EXPECT_EQ(children[1], b->Widget());
}

TEST(ControlTree, DestroyingTheWindowRaisesNoEvents) {
  // Also for control kinds whose widgets raise events on their own.
  auto w = std::make_unique<Window>();
  auto* a = w->Add<Canvas>();
  auto* field = w->Add<TextField>();
  a->SetAcceptFocus(true);
  int events = 0;
  a->LostFocus.Bind([&] { ++events; });
  field->LostFocus.Bind([&] { ++events; });
  a->Paint.Bind([&](Graphics&) { ++events; });
  w->Deactivate.Bind([&] { ++events; });
  ShowActive(*w);
  for (Control* focused : {static_cast<Control*>(a), static_cast<Control*>(field)}) {
    focused->SetFocus();
    ASSERT_TRUE(focused->HasFocus());
  }
  events = 0;
  w.reset();
  EXPECT_EQ(events, 0);
}

TEST(ControlFocus, AClickGivesTheFocusOnlyToControlsThatTakeItFromAClick) {
  Window w;
  w.SetSize(300, 100);
  auto* focused = w.Add<Canvas>();
  auto* tabOnly = w.Add<Canvas>();
  auto* plain = w.Add<Canvas>();
  auto* clickable = w.Add<ClickFocusCanvas>();
  focused->SetBounds(0, 0, 50, 50);
  tabOnly->SetBounds(60, 0, 50, 50);
  plain->SetBounds(120, 0, 50, 50);
  clickable->SetBounds(180, 0, 50, 50);
  for (Control* c : {static_cast<Control*>(focused), static_cast<Control*>(tabOnly),
                     static_cast<Control*>(clickable)}) {
    c->SetAcceptFocus(true);
  }
  int windowClicks = 0;
  w.MouseDown.Bind([&](int, int) {
    ++windowClicks;
    return false;
  });
  ShowActive(w);
  focused->SetFocus();
  ASSERT_TRUE(focused->HasFocus());

  QTest::mouseClick(tabOnly->Widget(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_TRUE(focused->HasFocus());
  QTest::mouseClick(plain->Widget(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_TRUE(focused->HasFocus());
  QTest::mouseClick(w.Widget(), Qt::LeftButton, {}, QPoint(150, 80));  // the window itself
  EXPECT_TRUE(focused->HasFocus());
  EXPECT_EQ(windowClicks, 1);  // clicks on controls never reach the window
  QTest::mouseClick(clickable->Widget(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_TRUE(clickable->HasFocus());
  EXPECT_EQ(windowClicks, 1);
}

TEST(KeyRouting, ThePreviewSeesEachKeyOnceBeforeTheFocusAndKeepsWhatItTakes) {
  Window w;
  w.SetBounds(100, 100, 300, 200);
  auto* button = w.Add<Canvas>();
  auto* other = w.Add<Canvas>();
  auto* field = w.Add<TextField>();
  button->SetBounds(10, 10, 40, 20);
  other->SetBounds(60, 10, 40, 20);
  field->SetBounds(10, 50, 200, 22);
  for (Control* c : std::initializer_list<Control*>{button, other}) c->SetAcceptFocus(true);
  std::vector<std::string> previewed, buttonKeys, windowKeys;
  bool taking = true;
  // Takes the space bar and Tab while `taking`.
  w.KeyPreview.Bind([&](const std::string& key) {
    previewed.push_back(key);
    return taking && (key == " " || key == "\t");
  });
  button->KeyDown.Bind([&](const std::string& key) {
    buttonKeys.push_back(key);
    return key == " ";
  });
  w.KeyDown.Bind([&](const std::string& key) {
    windowKeys.push_back(key);
    return false;
  });
  ShowActive(w);
  button->SetFocus();
  ASSERT_TRUE(button->HasFocus());

  // Taken: neither the focused control nor the focus keys see them.
  PressKey(w, Qt::Key_Space);
  PressKey(w, Qt::Key_Tab);
  PressKey(w, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(button->HasFocus());
  EXPECT_EQ(previewed, (std::vector<std::string>{" ", "\t", "\t"}));
  EXPECT_TRUE(buttonKeys.empty());
  EXPECT_TRUE(windowKeys.empty());

  // Left: the control, then the window, and the preview only once.
  previewed.clear();
  PressKey(w, Qt::Key_X);
  EXPECT_EQ(previewed, (std::vector<std::string>{"x"}));
  EXPECT_EQ(buttonKeys, (std::vector<std::string>{"x"}));
  EXPECT_EQ(windowKeys, (std::vector<std::string>{"x"}));
  // Also with no control focused, and into a text field.
  w.SetFocus();
  PressKey(w, Qt::Key_Y);
  EXPECT_EQ(previewed, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(windowKeys, (std::vector<std::string>{"x", "y"}));
  field->SetFocus();
  PressKey(w, Qt::Key_A);
  PressKey(w, Qt::Key_B);
  EXPECT_EQ(field->Text(), "ab");
  EXPECT_EQ(previewed, (std::vector<std::string>{"x", "y", "a", "b"}));

  // A preview that takes nothing changes nothing: Tab moves the focus and
  // the space bar goes to the focused control.
  taking = false;
  button->SetFocus();
  PressKey(w, Qt::Key_Space);
  EXPECT_EQ(buttonKeys, (std::vector<std::string>{"x", " "}));
  PressKey(w, Qt::Key_Tab);
  EXPECT_FALSE(button->HasFocus());
}

TEST(ControlPaint, AHiddenControlRaisesNoPaintUntilItIsShown) {
  Window w;
  auto* host = w.Add<Canvas>();
  auto* c = w.Add<Canvas>();
  host->SetBounds(0, 0, 50, 50);
  c->SetBounds(10, 10, 20, 20);
  int paints = 0;
  c->Paint.Bind([&](Graphics&) { ++paints; });
  c->SetVisible(false);
  c->Refresh();
  EXPECT_EQ(paints, 0);
  c->SetVisible(true);
  c->Refresh();
  EXPECT_EQ(paints, 1);
  c->SetParent(host);
  host->SetVisible(false);  // hidden with the control it holds
  c->Refresh();
  EXPECT_EQ(paints, 1);
}

TEST(Wheel, PartialDeltasAddUpToWholeSteps) {
  // clang-format off
  struct Case { std::vector<int> deltas; std::vector<int> steps; };
  const Case cases[] = {
      {{120},            {-1}},           // a notch away from the user scrolls up
      {{-120},           {1}},
      {{-240},           {2}},
      {{40, 40, 40},     {0, 0, -1}},     // touchpad: one step per 120 units
      {{-70, -70, -90},  {0, 1, 0}},      // the rest carries over
      {{60, -60, -60},   {0, 0, 1}},      // turning back drops the old rest
      {{130, 110},       {-1, -1}},
  };
  // clang-format on
  for (const Case& c : cases) {
    WheelAccumulator vertical, horizontal;
    for (size_t i = 0; i < c.deltas.size(); ++i) {
      EXPECT_EQ(vertical.Add(QPoint(0, c.deltas[i])), QPoint(0, c.steps[i])) << i;
      EXPECT_EQ(horizontal.Add(QPoint(c.deltas[i], 0)), QPoint(c.steps[i], 0)) << i;
    }
  }
}

TEST(Wheel, StepsGoToTheControlThenItsParentThenTheWindow) {
  Window w;
  w.SetSize(200, 200);
  auto* host = w.Add<Canvas>();
  auto* c = w.Add<Canvas>();
  host->SetBounds(0, 0, 100, 100);
  c->SetBounds(10, 20, 50, 50);
  c->SetParent(host);
  std::vector<std::string> seen;
  bool hostTakes = false;
  c->MouseWheel.Bind([&](int x, int y, int dx, int dy) {
    seen.push_back("c " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(dx) +
                   "," + std::to_string(dy));
    return false;
  });
  host->MouseWheel.Bind([&](int x, int y, int, int) {
    seen.push_back("host " + std::to_string(x) + "," + std::to_string(y));
    return hostTakes;
  });
  w.MouseWheel.Bind([&](int x, int y, int, int) {
    seen.push_back("w " + std::to_string(x) + "," + std::to_string(y));
    return true;
  });
  auto turn = [&](int delta) {
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(c->Widget(), &e);
  };
  turn(-60);
  EXPECT_TRUE(seen.empty());
  turn(-60);
  EXPECT_EQ(seen, (std::vector<std::string>{"c 5,5 0,1", "host 15,25", "w 15,25"}));
  seen.clear();
  hostTakes = true;
  turn(-120);
  EXPECT_EQ(seen, (std::vector<std::string>{"c 5,5 0,1", "host 15,25"}));
}
