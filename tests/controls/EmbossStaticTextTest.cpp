#include <gtest/gtest.h>

#include "controls/ControlsTestSupport.h"
#include "controls/EmbossStaticText.h"
#include "framework/Graphics.h"

namespace {

class LabelTest : public ControlsTest {
 protected:
  EmbossStaticText* Make(const std::string& text, int32_t size, int32_t align, int width = 200,
                         int height = 40) {
    auto* l = window.Add<EmbossStaticText>();
    l->SetBounds(0, 0, width, height);
    l->TextSize = size;
    l->Align = align;
    l->SetText(text);
    l->RaiseOpen();
    return l;
  }
};

// The box around the pixels drawn (any alpha) in a backing image.
Box InkOf(const QImage& image, int minAlpha = 1) {
  return BoundingBox(image.width(), image.height(),
                     [&](int x, int y) { return qAlpha(image.pixel(x, y)) >= minAlpha; });
}

// The text colour where the shadow does not reach: the most opaque pixel
// of the top ink row (the shadow starts a row lower), unpremultiplied.
Color TopColour(const QImage& image) {
  Box ink = InkOf(image, 64);
  QRgb best = 0;
  for (int x = ink.left; x <= ink.right; ++x) {
    QRgb p = image.pixel(x, ink.top);
    if (qAlpha(p) > qAlpha(best)) best = p;
  }
  return RgbOf(qUnpremultiply(best));
}

}  // namespace

TEST_F(LabelTest, ColourFollowsTheTextSize) {
  // clang-format off
  struct Case { int32_t size; bool custom; uint32_t expected; };
  const Case cases[] = {
    {11, false, 0xBFBFBF},
    {9,  false, 0xFFFFFF},
    {12, false, 0xFFFFFF},
    {0,  false, 0xFFFFFF},  // the default size
    {11, true,  0xFF4000},
    {13, true,  0xFF4000},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + (c.custom ? " custom" : ""));
    auto* l = Make("HHHH IIII", c.size, 1);
    l->UseCustomTextColor = c.custom;
    l->TextColor = Color::FromHex(0xFF4000);
    Color got = TopColour(Painted(*l));
    EXPECT_TRUE(Near(got, Color::FromHex(c.expected), 3)) << Hex(got);
  }
}

TEST_F(LabelTest, AlignmentAndTheShadowBelow) {
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    UseScale(scale);
    auto* left = Make("Level", 12, 0);
    auto* centred = Make("Level", 12, 1);
    auto* right = Make("Level", 12, 2);
    Box l = InkOf(Painted(*left), 128);
    Box c = InkOf(Painted(*centred), 128);
    Box r = InkOf(Painted(*right), 128);
    ASSERT_FALSE(l.Empty());
    // Ink starts at x 2 (plus the glyph's own bearing), centres, or ends
    // 2 points before the right edge.
    EXPECT_NEAR(l.left, 2 * scale, 2 * scale);
    EXPECT_NEAR(c.CentreX(), 100 * scale, 2 * scale);
    EXPECT_NEAR(r.right + 1, 198 * scale, 2 * scale);
    // The same ink, only moved.
    EXPECT_EQ(l.bottom - l.top, c.bottom - c.top);
    EXPECT_EQ(l.top, r.top);

    // The black copy lies one point lower: the lowest ink row is black.
    QImage image = Painted(*centred);
    int column = -1;
    for (int x = c.left; x <= c.right && column < 0; ++x) {
      if (qAlpha(image.pixel(x, c.bottom)) == 255) column = x;
    }
    ASSERT_GE(column, 0);
    EXPECT_EQ(RgbOf(image.pixel(column, c.bottom)), Color::FromHex(0x000000));
    EXPECT_LT(qRed(image.pixel(column, c.bottom)), qRed(image.pixel(column, c.bottom - scale)) + 1);
    // Text starts at the top: the first baseline is at the ascent.
    EXPECT_LT(c.top, 6 * scale);
  }
}

TEST_F(LabelTest, LeftTextWrapsOthersStayOnOneLine) {
  const std::string text = "Clear rows to turn the board a quarter turn every time";
  Box left = InkOf(Painted(*Make(text, 12, 0, 150, 80)));
  Box centred = InkOf(Painted(*Make(text, 12, 1, 150, 80)));
  Box right = InkOf(Painted(*Make(text, 12, 2, 150, 80)));
  EXPECT_GT(left.bottom - left.top, 30);  // three lines or more
  EXPECT_LE(left.right, 150 - 2);
  for (const Box& b : {centred, right}) {
    EXPECT_LT(b.bottom - b.top, 20);
    EXPECT_EQ(b.left, 0);  // runs past the left edge
  }
  EXPECT_EQ(centred.right, 149);  // and past the right one when centred
  EXPECT_LE(right.right, 148);
}

TEST_F(LabelTest, SameTextDoesNotRepaintAndEmptyOrOddAlignDrawNothing) {
  auto* l = Make("Board Size", 11, 2);
  Painted(*l);
  // A mark drawn outside painting stays until the next repaint.
  Graphics& g = l->Graphics();
  g.ForeColor = Color::FromHex(0x00FF00);
  g.FillRect(0, 30, 4, 4);
  l->SetText("Board Size");
  EXPECT_EQ(RgbOf(l->BackingImage().pixel(1, 31)), Color::FromHex(0x00FF00));
  EXPECT_EQ(l->Text(), "Board Size");
  l->SetText("Level");
  EXPECT_EQ(qAlpha(l->BackingImage().pixel(1, 31)), 0);
  EXPECT_EQ(l->Text(), "Level");

  EXPECT_TRUE(InkOf(Painted(*Make("", 12, 0))).Empty());
  EXPECT_TRUE(InkOf(Painted(*Make("Hidden", 12, 3))).Empty());
  EXPECT_TRUE(InkOf(Painted(*Make("Hidden", 12, -1))).Empty());
}
