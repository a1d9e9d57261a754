#include <gtest/gtest.h>

#include <vector>

#include "controls/ControlsTestSupport.h"
#include "controls/SmallCheckbox.h"
#include "controls/SmallCheckboxSupport.h"
#include "framework/Graphics.h"
#include "framework/Numbers.h"

namespace {

class CheckboxTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    SmallCheckboxSupport::ResetForTests();
  }

  SmallCheckbox* Make(const std::string& caption = "Sound Effects") {
    auto* c = window.Add<SmallCheckbox>();
    c->SetBounds(18, 129, 93, 19);
    c->Open.Bind([c, caption] { c->SetCaption(caption); });
    c->Action.Bind([this] { ++actions; });
    c->RaiseOpen();
    return c;
  }

  // The middle of the box as shown: the art's dark fill, lifted by 25
  // in the normal look.
  static Color BoxFill(SmallCheckbox& c) {
    QImage image = Painted(c);
    int s = image.width() / c.Width();
    int top = IntDiv(c.Height() - 13, 2);
    return RgbOf(image.pixel((2 + 5) * s + s / 2, (top + 4) * s));
  }

  int actions = 0;
};

}  // namespace

TEST_F(CheckboxTest, SizeFitsTheCaptionMeasuredWithTheSameFont) {
  for (int scale : {1, 2}) {
    UseScale(scale);
    // The caption's width at 11 points in the default font, as a picture
    // (one point a pixel) measures it.
    PicturePtr scratch = Picture::Make(1, 1);
    Graphics& g = scratch->Graphics();
    g.TextSize = 11;
    const int32_t height = ToInt32(std::max(17.0, g.TextHeight() + 2));
    for (const char* caption :
         {"", "Spatial", "Sound Effects", "Show Drop Ghost", "Check for Updates"}) {
      SCOPED_TRACE(std::string(caption) + " at " + std::to_string(scale));
      auto* c = Make(caption);
      const int32_t width = *caption ? ToInt32(g.StringWidth(caption) + 17) : 15;
      EXPECT_EQ(c->Width(), width);
      EXPECT_EQ(c->Height(), height);
      EXPECT_EQ(c->Caption(), caption);
    }
  }
}

TEST_F(CheckboxTest, CaptionChangesResizeOrRepaintOnce) {
  auto* c = Make("Volume 10");
  const int width = c->Width();
  Painted(*c);
  // A mark drawn outside painting survives until the next repaint.
  auto mark = [c, width] {
    c->Graphics().ForeColor = Color::FromHex(0x00FF00);
    c->Graphics().FillRect(width - 2, 0, 2, 2);
  };
  auto marked = [c, width] {
    return RgbOf(c->BackingImage().pixel(width - 1, 0)) == Color::FromHex(0x00FF00);
  };
  mark();
  c->SetCaption("Volume 10");
  EXPECT_TRUE(marked());
  // Digits are as wide as each other: the same size, yet repainted.
  c->SetCaption("Volume 20");
  ASSERT_EQ(c->Width(), width);
  EXPECT_FALSE(marked());
  c->SetCaption("Volume for every sound");
  EXPECT_GT(c->Width(), width);
}

TEST_F(CheckboxTest, ValueSetterRaisesActionOnlyOnAChange) {
  auto* c = Make();
  c->SetValue(false);
  EXPECT_EQ(actions, 0);
  c->SetValue(true);
  EXPECT_EQ(actions, 1);
  EXPECT_TRUE(c->Value());
  c->SetValue(true);
  EXPECT_EQ(actions, 1);
}

TEST_F(CheckboxTest, MouseSequencesToggleOnAReleaseInside) {
  struct Step {
    char what;  // d down, m drag, u up
    int x, y;
    bool pressed;  // the look after the step
  };
  struct Case {
    const char* name;
    bool ownerTakesDown;
    std::vector<Step> steps;
    int toggles;
  };
  // W and H stand for the control's width and height.
  constexpr int W = 1000, H = 1000;
  // clang-format off
  const std::vector<Case> cases = {
    {"click",                       false, {{'d', 5, 5, true}, {'u', 5, 5, false}},                         1},
    {"release on the far corner",   false, {{'d', 5, 5, true}, {'u', W, H, false}},                         1},
    {"release one past the width",  false, {{'d', 5, 5, true}, {'u', W + 1, 5, false}},                     0},
    {"release one past the height", false, {{'d', 5, 5, true}, {'u', 5, H + 1, false}},                     0},
    {"drag out and release",        false, {{'d', 5, 5, true}, {'m', -1, 5, false}, {'u', -1, 5, false}},   0},
    {"drag out and back",           false, {{'d', 5, 5, true}, {'m', -1, 5, false}, {'m', 6, 6, true},
                                            {'u', 6, 6, false}},                                            1},
    {"owner takes the press",       true,  {{'d', 5, 5, false}, {'m', 6, 6, true}, {'u', 6, 6, false}},     1},
    {"owner takes it, no drag",     true,  {{'d', 5, 5, false}, {'u', 5, 5, false}},                        1},
  };
  // clang-format on
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    actions = 0;
    auto* c = Make();
    int downs = 0;
    c->MouseDown.Bind([&](int, int) {
      ++downs;
      return k.ownerTakesDown;
    });
    const Color normal = BoxFill(*c);
    for (const Step& s : k.steps) {
      const int x = s.x >= W - 1 ? c->Width() + s.x - W : s.x;
      const int y = s.y >= H - 1 ? c->Height() + s.y - H : s.y;
      if (s.what == 'd') {
        EXPECT_TRUE(Down(*c, x, y));
      } else if (s.what == 'm') {
        Drag(*c, x, y);
      } else {
        Up(*c, x, y);
      }
      // The pressed look is the plain art, 25 levels darker than normal.
      Color fill = BoxFill(*c);
      EXPECT_EQ(normal.red - fill.red > 15, s.pressed) << s.what << " " << Hex(fill);
    }
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(actions, k.toggles);
    EXPECT_EQ(c->Value(), k.toggles % 2 == 1);
  }
}

TEST_F(CheckboxTest, SpaceTogglesButPassesTheKeyOn) {
  auto* c = Make();
  EXPECT_FALSE(Key(*c, " "));
  EXPECT_TRUE(c->Value());
  EXPECT_EQ(actions, 1);
  EXPECT_FALSE(Key(*c, " "));
  EXPECT_FALSE(c->Value());
  EXPECT_EQ(actions, 2);
  for (const char* key : {"\r", "x", "\x03", "\t"}) EXPECT_FALSE(Key(*c, key));
  EXPECT_EQ(actions, 2);
}

TEST_F(CheckboxTest, SharedPicturesAreBuiltOnceFromTheArt) {
  EXPECT_EQ(SmallCheckboxSupport::pBoxChecked, nullptr);
  Make();
  PicturePtr checked = SmallCheckboxSupport::pBoxChecked;
  ASSERT_NE(checked, nullptr);
  Make();
  Make();
  EXPECT_EQ(SmallCheckboxSupport::pBoxChecked, checked);
  // Normal looks are the pressed ones lifted by 25; masks are kept.
  using namespace SmallCheckboxSupport;
  for (auto [normal, pressed] :
       {std::pair{pBoxChecked, pBoxCheckedDown}, std::pair{pBoxUnchecked, pBoxUncheckedDown}}) {
    ASSERT_NE(pressed, nullptr);
    const int x = normal->Width() / 2, y = normal->Height() / 2 + 4;
    Color n = PixelOf(normal, x, y), p = PixelOf(pressed, x, y);
    EXPECT_EQ(n.red, std::min(255, p.red + 25));
    EXPECT_EQ(MaskOf(normal, 0, 0), MaskOf(pressed, 0, 0));
    EXPECT_EQ(MaskOf(normal, 0, 0), Color::FromHex(0xFFFFFF));  // clear around the box
  }
}

TEST_F(CheckboxTest, BoxSitsInTheMiddleOfTheHeight) {
  // clang-format off
  struct Case { int height, boxTop; };
  const Case cases[] = {{19, 3}, {13, 0}, {17, 2}, {20, 3}};
  // clang-format on
  for (int scale : {1, 2}) {
    UseScale(scale);
    for (const Case& k : cases) {
      SCOPED_TRACE(std::to_string(k.height) + " at " + std::to_string(scale));
      auto* c = Make("");
      c->SetBounds(0, 0, 15, k.height);
      QImage image = Painted(*c);
      // The art's outline starts one point into its 11 x 13 box.
      int first = -1;
      for (int y = 0; y < image.height() && first < 0; ++y) {
        if (qAlpha(image.pixel(7 * scale, y)) > 128) first = y;
      }
      EXPECT_EQ(first, (k.boxTop + 1) * scale);
      // Nothing left of x 2 or right of the box.
      for (int y = 0; y < image.height(); ++y) {
        EXPECT_EQ(qAlpha(image.pixel(1 * scale, y)), 0);
        EXPECT_EQ(qAlpha(image.pixel(14 * scale, y)), 0);
      }
    }
  }
}
