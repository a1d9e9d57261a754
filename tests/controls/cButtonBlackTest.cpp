#include <gtest/gtest.h>

#include <vector>

#include "controls/BlackCapsule.h"
#include "controls/ControlsTestSupport.h"
#include "controls/cButtonBlack.h"
#include "framework/Clock.h"
#include "framework/Graphics.h"

namespace {

const Color kNormalTop = Color::FromHex(0x7B7B7B);
const Color kPressedTop = Color::FromHex(0x5A5A5A);

class ButtonTest : public ControlsTest {
 protected:
  cButtonBlack* Make(int width, int height, const std::string& caption = "OK") {
    auto* b = window.Add<cButtonBlack>();
    b->SetBounds(10, 10, width, height);
    b->SetCaption(caption);
    b->Action.Bind([this] { ++actions; });
    b->RaiseOpen();
    return b;
  }
  // Just below the top outline the upper gradient is still near its first
  // colour: 7B7B7B normally, 5A5A5A pressed.
  static bool LooksPressed(cButtonBlack& b) {
    Color c = PixelOf(b.pBuffer, b.pBuffer->Width() / 2, 1);
    EXPECT_TRUE(Near(c, kNormalTop, 8) || Near(c, kPressedTop, 8)) << Hex(c);
    return c.red < (kNormalTop.red + kPressedTop.red) / 2;
  }
  int actions = 0;
};

// A dark square on white: the icon art the toolbar hands its buttons.
PicturePtr SquareArt(int side, int inner) {
  PicturePtr p = Picture::Make(side, side);
  Graphics& g = p->Graphics();
  g.ForeColor = Color::FromHex(0x000000);
  int at = (side - inner) / 2;
  g.FillRect(at, at, inner, inner);
  return p;
}

}  // namespace

TEST_F(ButtonTest, MouseSequencesGiveActionsByTheReleasePoint) {
  struct Step {
    char what;  // d down, m drag, u up
    int x, y;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int actions;
  };
  // The button is 80 x 20: x from 0 to 80 and y from 0 to 20 count as inside.
  // clang-format off
  const std::vector<Case> cases = {
    {"click",                        {{'d', 5, 5}, {'u', 5, 5}},                           1},
    {"drag out, release outside",    {{'d', 5, 5}, {'m', 90, 5}, {'u', 90, 5}},            0},
    {"drag out and back, release",   {{'d', 5, 5}, {'m', 90, 5}, {'m', 40, 10}, {'u', 40, 10}}, 1},
    {"drag out, release back in",    {{'d', 5, 5}, {'m', 90, 5}, {'u', 40, 10}},            1},
    {"release on the far corner",    {{'d', 5, 5}, {'u', 80, 20}},                          1},
    {"release left of the button",   {{'d', 5, 5}, {'u', -1, 5}},                           0},
    {"release above the button",     {{'d', 5, 5}, {'u', 5, -1}},                           0},
    {"release one past the width",   {{'d', 5, 5}, {'u', 81, 5}},                           0},
    {"release one past the height",  {{'d', 5, 5}, {'u', 5, 21}},                           0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window w;
    auto* b = w.Add<cButtonBlack>();
    b->SetBounds(0, 0, 80, 20);
    int count = 0;
    b->Action.Bind([&] { ++count; });
    b->RaiseOpen();
    for (const Step& s : c.steps) {
      if (s.what == 'd') {
        EXPECT_TRUE(Down(*b, s.x, s.y));  // the button takes the drag and release
        EXPECT_TRUE(LooksPressed(*b));
      } else if (s.what == 'm') {
        Drag(*b, s.x, s.y);
        bool inside = s.x >= 0 && s.x <= 80 && s.y >= 0 && s.y <= 20;
        EXPECT_EQ(LooksPressed(*b), inside);
      } else {
        Up(*b, s.x, s.y);
        EXPECT_FALSE(LooksPressed(*b));
      }
    }
    EXPECT_EQ(count, c.actions);
  }
}

TEST_F(ButtonTest, SpacePushesForThreeTicksOtherKeysPassOn) {
  auto* b = Make(80, 20);
  int32_t start = Ticks();
  bool pressedDuringAction = false;
  int32_t ticksAtAction = 0;
  b->Action.Bind([&] {
    ++actions;
    pressedDuringAction = LooksPressed(*b);
    ticksAtAction = Ticks();
  });
  EXPECT_TRUE(Key(*b, " "));
  EXPECT_EQ(actions, 1);
  EXPECT_TRUE(pressedDuringAction);
  EXPECT_EQ(ticksAtAction - start, 3);
  EXPECT_FALSE(LooksPressed(*b));

  for (const char* key : {"\r", "\x03", "a", "  ", "\x1B"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(Key(*b, key));
  }
  EXPECT_EQ(actions, 1);

  b->Push();
  EXPECT_EQ(actions, 2);
  EXPECT_EQ(ticksAtAction - start, 6);
}

TEST_F(ButtonTest, CaptionBeforeTheFirstPaintIsOnlyKept) {
  auto* b = window.Add<cButtonBlack>();
  b->SetBounds(0, 0, 80, 20);
  b->SetCaption("Start");
  EXPECT_EQ(b->pBuffer, nullptr);
  EXPECT_EQ(b->Caption(), "Start");
  b->RaiseOpen();
  Painted(*b);
  ASSERT_NE(b->pBuffer, nullptr);
  // White caption pixels in the middle of the body.
  Box ink = BoxOf(b->pBuffer, [](Color c) { return c.red > 200; });
  EXPECT_FALSE(ink.Empty());
  // A new caption once drawn renders at once.
  b->SetCaption("");
  EXPECT_TRUE(BoxOf(b->pBuffer, [](Color c) { return c.red > 200; }).Empty());
}

TEST_F(ButtonTest, CaptionIsCentred) {
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    UseScale(scale);
    Window w;
    auto* b = w.Add<cButtonBlack>();
    b->SetBounds(0, 0, 84, 24);
    b->SetCaption("OK");
    b->RaiseOpen();
    Painted(*b);
    ASSERT_NE(b->pBuffer, nullptr);
    ASSERT_EQ(b->pBuffer->Width(), 84 * scale);
    Box ink = BoxOf(b->pBuffer, [](Color c) { return c.red > 160; });
    ASSERT_FALSE(ink.Empty());
    EXPECT_NEAR(ink.CentreX(), 42.0 * scale, 1.5 * scale);
    EXPECT_NEAR(ink.CentreY(), 12.0 * scale, 2.0 * scale);
  }
}

TEST_F(ButtonTest, CaptionSizeFollowsTheBufferHeight) {
  // clang-format off
  struct Case { int h, m; double size; };
  const Case cases[] = {
    {2, 1, 9}, {16, 1, 9}, {17, 1, 11}, {20, 1, 11}, {21, 1, 13}, {48, 1, 13},
    {21, 2, 22}, {40, 2, 22}, {32, 2, 22}, {16, 2, 9},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(BlackCapsule::CaptionTextSize(c.h, c.m), c.size) << c.h << " at " << c.m;
  }
  // A 20-point button at scale 2 has a 40-pixel buffer, so a 22-point
  // caption: its capital stands taller than twice the 11-point one.
  int capHeight[3] = {};
  for (int scale : {1, 2}) {
    UseScale(scale);
    Window w;
    auto* b = w.Add<cButtonBlack>();
    b->SetBounds(0, 0, 100, 20);
    b->SetCaption("H");
    b->RaiseOpen();
    Painted(*b);
    ASSERT_EQ(b->pBuffer->Height(), 20 * scale);
    Box ink = BoxOf(b->pBuffer, [](Color c) { return c.red > 160; });
    capHeight[scale] = ink.bottom - ink.top + 1;
  }
  EXPECT_GE(capHeight[2], 2 * capHeight[1]);
}

TEST_F(ButtonTest, IconIsAskedOncePerScaleAndReplacesTheCaption) {
  auto* b = Make(24, 24, "Info");
  int asked = 0;
  std::vector<int32_t> multiples;
  PicturePtr answer;
  b->RequestIcon.Bind([&](int32_t multiple) {
    ++asked;
    multiples.push_back(multiple);
    return answer;
  });
  answer = SquareArt(12, 6);
  b->ResetIcon();
  Painted(*b);
  b->Render();
  b->Render();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(multiples.back(), 1);
  // A white 6 x 6 square exactly in the middle, no caption.
  Box ink = BoxOf(b->pBuffer, [](Color c) { return c.red > 200; });
  EXPECT_EQ(ink.left, 9);
  EXPECT_EQ(ink.top, 9);
  EXPECT_EQ(ink.right, 14);
  EXPECT_EQ(ink.bottom, 14);

  // ResetIcon asks again; a null answer brings the caption back.
  answer = nullptr;
  b->ResetIcon();
  b->Render();
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(BoxOf(b->pBuffer, [](Color c) { return c.red > 200; }).Empty());

  // A new backing scale rebuilds the buffer and asks with the new multiple.
  answer = SquareArt(48, 24);
  Canvas::SetBackingScaleForTests(2);
  Painted(*b);
  EXPECT_EQ(multiples.back(), 2);
  ASSERT_EQ(b->pBuffer->Width(), 48);
  // Fitted into 0.42 of the 48-pixel buffer: 20 x 20, holding the 10-pixel
  // inner square around the middle.
  ink = BoxOf(b->pBuffer, [](Color c) { return c.red > 200; });
  EXPECT_NEAR(ink.CentreX(), 24, 1);
  EXPECT_NEAR(ink.CentreY(), 24, 1);
  EXPECT_NEAR(ink.right - ink.left + 1, 10, 2);
}

TEST_F(ButtonTest, TransparentIconArtStaysClear) {
  auto* b = Make(24, 24, "");
  // Opaque dark in the middle, the rest fully transparent (as a PNG with
  // alpha loads).
  PicturePtr art = SquareArt(12, 6);
  Graphics& mg = art->Mask()->Graphics();
  mg.ForeColor = Color::FromHex(0xFFFFFF);
  mg.FillRect(0, 0, 12, 12);
  mg.ForeColor = Color::FromHex(0x000000);
  mg.FillRect(3, 3, 6, 6);
  b->RequestIcon.Bind([&](int32_t) { return art; });
  b->Render();
  Box ink = BoxOf(b->pBuffer, [](Color c) { return c.red > 200; });
  EXPECT_EQ(ink.right - ink.left + 1, 6);
}

TEST_F(ButtonTest, LooksDefaultFocusedAndDisabled) {
  auto* b = Make(80, 20);
  Painted(*b);
  const int mid = 40;
  EXPECT_EQ(PixelOf(b->pBuffer, mid, 0), Color::FromHex(0x111111));
  EXPECT_EQ(MaskOf(b->pBuffer, mid, 10), Color::FromHex(0x000000));
  // The corners outside the capsule are clear, on screen too.
  EXPECT_EQ(MaskOf(b->pBuffer, 0, 0), Color::FromHex(0xFFFFFF));
  EXPECT_EQ(MaskOf(b->pBuffer, 79, 19), Color::FromHex(0xFFFFFF));
  QImage shown = Painted(*b);
  EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(shown.pixel(79, 0)), 0);
  EXPECT_EQ(qAlpha(shown.pixel(mid, 10)), 255);

  b->DefaultButton = true;
  b->Render();
  EXPECT_EQ(PixelOf(b->pBuffer, mid, 0), Color::FromHex(0x000000));

  // The highlight's hue and value at full saturation.
  const Color ring = Color::RGB(200, 100, 0);
  EXPECT_EQ(BlackCapsule::FocusRingColor(), ring);
  Focus(*b, true);
  EXPECT_TRUE(b->HasFocus);
  EXPECT_TRUE(Near(PixelOf(b->pBuffer, mid, 1), ring, 1)) << Hex(PixelOf(b->pBuffer, mid, 1));
  Focus(*b, false);
  EXPECT_FALSE(b->HasFocus);
  EXPECT_FALSE(Near(PixelOf(b->pBuffer, mid, 1), ring, 40));

  // Disabled: the same body under a quarter-opaque mask, and no ring even
  // with the focus flag set.
  Focus(*b, true);
  b->SetEnabled(false);
  Painted(*b);
  EXPECT_EQ(MaskOf(b->pBuffer, mid, 10), Color::FromHex(0xBFBFBF));
  EXPECT_FALSE(Near(PixelOf(b->pBuffer, mid, 1), ring, 40));
  shown = Painted(*b);
  EXPECT_NEAR(qAlpha(shown.pixel(mid, 10)), 255 - 0xBF, 1);
  // Over the black window a quarter of the body's colour shows.
  Color body = PixelOf(b->pBuffer, 5 + mid, 3);
  EXPECT_NEAR(qRed(shown.pixel(5 + mid, 3)), body.red * (255 - 0xBF) / 255.0, 1.5);
}

TEST_F(ButtonTest, OwnerPaintsOverTheBodyBeforeTheOutline) {
  auto* b = Make(80, 20, "");
  b->PaintBuffer.Bind([](Graphics& g) {
    g.ForeColor = Color::FromHex(0x00FF00);
    g.FillRect(0, 0, g.Width(), g.Height());
  });
  b->Render();
  EXPECT_EQ(PixelOf(b->pBuffer, 40, 10), Color::FromHex(0x00FF00));
  EXPECT_EQ(PixelOf(b->pBuffer, 40, 0), Color::FromHex(0x111111));
}

TEST_F(ButtonTest, TooSmallButtonsDrawNothing) {
  // clang-format off
  struct Case { int width, height, scale; bool draws; };
  const Case cases[] = {
    {80, 0, 1, false}, {80, 1, 1, false}, {80, 2, 1, true}, {80, 1, 2, true},
    {0, 20, 1, false}, {0, 20, 2, false}, {1, 2, 1, true}, {0, 0, 2, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at " +
                 std::to_string(c.scale));
    UseScale(c.scale);
    Window w;
    auto* b = w.Add<cButtonBlack>();
    b->SetBounds(0, 0, c.width, c.height);
    b->SetCaption("OK");
    b->RequestIcon.Bind([](int32_t) { return SquareArt(12, 6); });
    b->RaiseOpen();
    Painted(*b);
    b->Render();
    b->Push();
    Down(*b, 0, 0);
    Up(*b, 0, 0);
    Focus(*b, true);
    b->SetEnabled(false);
    Painted(*b);
    EXPECT_EQ(b->pBuffer != nullptr, c.draws);
  }
}
