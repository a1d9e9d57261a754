/*
 * Exercises the framework's Slider, which wraps a QSlider, in a fixture set up like a volume
 * control with a range of 1 to 100, a line step of 1 and a page step of 10. The fixture binds
 * ValueChanged before any value is set, so `reported` holds every value the slider announced, in
 * order, from setup onward. The tests check four things: that setup stays silent and later changes
 * are reported once each and clamped; how keys pass between the slider's KeyDown, the slider and
 * the window; focus and the focus ring; and drag reporting with and without live scrolling. The
 * last test checks that orientation follows the bounds.
 */
#include <gtest/gtest.h>

#include <QSlider>
#include <string>
#include <vector>

#include "framework/Canvas.h"
#include "framework/Slider.h"
#include "framework/WidgetTestSupport.h"
#include "framework/Window.h"

namespace {

// The volume slider as the settings page builds it.
struct VolumeSlider : ::testing::Test {
  Window w;
  Slider* slider = w.Add<Slider>();
  Canvas* other = w.Add<Canvas>();
  std::vector<int> reported;

  void SetUp() override {
    w.SetBounds(100, 100, 300, 200);
    other->SetBounds(10, 100, 40, 40);
    other->SetAcceptFocus(true);
    // Binding comes first, so a report raised by any of the setters below would land in
    // `reported`; the first test expects none.
    slider->ValueChanged.Bind([this] { reported.push_back(slider->Value()); });
    // At 135 by 23 the slider is wider than tall, which the last test shows makes it horizontal.
    slider->SetBounds(36, 154 - 100, 135, 23);
    slider->SetMinimum(1);
    slider->SetMaximum(100);
    // 0 lies under the minimum of 1 set just above, so the stored value becomes 1, with no report.
    slider->SetValue(0);
    slider->SetLineStep(1);
    slider->SetPageStep(10);
  }
};

// Hands back the QSlider underneath, so tests can drive the thumb and read the orientation
// directly.
QSlider* Q(Slider* s) {
  return static_cast<QSlider*>(s->Widget());
}

}  // namespace

TEST_F(VolumeSlider, SilentWhileTheWindowIsBuiltThenReportsEveryChange) {
  EXPECT_EQ(slider->Value(), 1);  // 0 lies below the minimum
  EXPECT_FALSE(slider->LiveScroll());
  EXPECT_TRUE(reported.empty());
  w.Show();
  // 50 is reported, the repeated 50 changes nothing and is not reported, 500 is clamped to 100,
  // and lowering the maximum to 80 pulls the value down to 80. That gives {50, 100, 80}.
  slider->SetValue(50);
  slider->SetValue(50);
  slider->SetValue(500);
  slider->SetMaximum(80);  // takes the value along
  EXPECT_EQ(reported, (std::vector<int>{50, 100, 80}));
}

TEST_F(VolumeSlider, OneAddedToAnOpenWindowReportsAtOnce) {
  w.Show();
  auto* late = w.Add<Slider>();
  int changes = 0;
  late->ValueChanged.Bind([&] { ++changes; });
  late->SetValue(30);
  EXPECT_EQ(changes, 1);
}

TEST_F(VolumeSlider, KeysMoveItAfterKeyDownHadItsSay) {
  ASSERT_TRUE(ShowActive(w));
  std::vector<std::string> windowKeys;
  w.KeyDown.Bind([&](const std::string& key) {
    windowKeys.push_back(key);
    return true;
  });
  // Returning true for this one key consumes it before the slider acts, so the Down row leaves the
  // value at 51.
  slider->KeyDown.Bind([](const std::string& key) { return key == "\x1f"; });  // takes down
  slider->SetFocus();
  ASSERT_TRUE(slider->HasFocus());
  struct Case {
    Qt::Key key;
    int want;
  };
  // clang-format off
  const Case cases[] = {
      {Qt::Key_Right, 51},
      {Qt::Key_Up, 52},
      {Qt::Key_Left, 51},
      {Qt::Key_PageUp, 61},
      {Qt::Key_PageDown, 51},
      {Qt::Key_Down, 51},   // taken by the handler
      {Qt::Key_End, 100},
      {Qt::Key_Right, 100}, // stays at the bound
      {Qt::Key_Home, 1},
      {Qt::Key_Return, 1},  // of no use to the slider: goes to the window
  };
  // clang-format on
  slider->SetValue(50);
  // Cleared after SetValue(50), so only the values the keys produce are compared.
  reported.clear();
  for (const Case& c : cases) {
    PressKey(w, c.key);
    EXPECT_EQ(slider->Value(), c.want) << c.key;
  }
  // Rows that leave the value as it was add nothing: the consumed Down, Right at 100 and Return.
  // Seven presses therefore yield seven reports.
  EXPECT_EQ(reported, (std::vector<int>{51, 52, 51, 61, 51, 100, 1}));
  // Only Return, which the slider has no use for, reaches the window's handler.
  EXPECT_EQ(windowKeys, (std::vector<std::string>{"\r"}));
}

TEST_F(VolumeSlider, TakesTheFocusFromAClick) {
  ASSERT_TRUE(ShowActive(w));
  other->SetFocus();
  // (5, 11) lies inside the 135 by 23 slider, near its vertical middle.
  Click(*slider, 5, 11);
  EXPECT_TRUE(slider->HasFocus());
}

TEST_F(VolumeSlider, ShowsTheFocusRingWhileFocusedWhenAskedTo) {
  ASSERT_TRUE(ShowActive(w));
  // The highlight along the top edge and down the left edge.
  auto ringShown = [this] {
    // Grabs a fresh image of the widget each time, so each row sees the current paint state.
    const QImage shot = slider->Widget()->grab().toImage();
    const QColor ring = slider->Widget()->palette().color(QPalette::Highlight);
    auto near = [&](int x, int y) {
      const QColor c = shot.pixelColor(x, y);
      return std::abs(c.red() - ring.red()) + std::abs(c.green() - ring.green()) +
                 std::abs(c.blue() - ring.blue()) <
             60;
    };
    // Samples the middle of the top edge and the middle of the left edge. Each pixel counts as
    // ring colour when its summed RGB distance from the palette Highlight is under 60.
    return near(shot.width() / 2, 1) && near(1, shot.height() / 2);
  };
  // clang-format off
  const struct { bool useRing, focused, shown; } rows[] = {
      {false, false, false},
      {false, true,  false},
      {true,  false, false},
      {true,  true,  true},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "ring " << row.useRing << ", focused " << row.focused);
    slider->UseFocusRing = row.useRing;
    if (row.focused) {
      slider->SetFocus();
    } else {
      other->SetFocus();
    }
    // Confirms the focus really moved before judging the ring, so a wrong focus fails here and not
    // as a ring mismatch.
    ASSERT_EQ(slider->HasFocus(), row.focused);
    EXPECT_EQ(ringShown(), row.shown);
  }
}

TEST_F(VolumeSlider, ADragReportsOnLetGoUnlessLive) {
  w.Show();
  for (bool live : {false, true}) {
    slider->SetLiveScroll(live);
    // Set before the clear, so the reset to 10 is not counted.
    slider->SetValue(10);
    reported.clear();
    // While the slider is held down, position changes are what the live flag governs. Not live,
    // only the release reports 40; live, both 30 and 40 are reported.
    Q(slider)->setSliderDown(true);  // the player holds the thumb
    Q(slider)->setSliderPosition(30);
    Q(slider)->setSliderPosition(40);
    Q(slider)->setSliderDown(false);
    EXPECT_EQ(slider->Value(), 40) << live;
    std::vector<int> want = live ? std::vector<int>{30, 40} : std::vector<int>{40};
    EXPECT_EQ(reported, want) << live;
  }
}

TEST_F(VolumeSlider, StandsUpWhenTallerThanWide) {
  EXPECT_EQ(Q(slider)->orientation(), Qt::Horizontal);
  // 20 wide by 120 tall is taller than wide, so the slider turns vertical.
  slider->SetBounds(10, 10, 20, 120);
  EXPECT_EQ(Q(slider)->orientation(), Qt::Vertical);
}
