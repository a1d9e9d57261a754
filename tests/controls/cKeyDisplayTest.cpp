#include <gtest/gtest.h>

#include <vector>

#include "controls/ControlsTestSupport.h"
#include "controls/cKeyDisplay.h"
#include "framework/Graphics.h"

namespace {

// Shows what the display keeps for its key.
class KeyProbe : public cKeyDisplay {
 public:
  using cKeyDisplay::cKeyDisplay;
  std::string Label() const { return Text; }
  PicturePtr Glyph() const { return Icon; }
  PicturePtr Back() const { return pBack; }
};

class KeyDisplayTest : public ControlsTest {
 protected:
  KeyProbe* Make(int width = 30, int height = 30) {
    auto* k = window.Add<KeyProbe>();
    k->SetBounds(21, 65, width, height);
    k->KeyChange.Bind([this](int32_t key) { changes.push_back(key); });
    k->RaiseOpen();
    return k;
  }
  std::vector<int32_t> changes;
};

// Where the glyph's shape is heaviest: the tallest column and the widest
// row of its mask (opaque where dark), as fractions of its size. An
// arrow's head lies on the side it points to.
struct Heaviest {
  double column, row;
};
Heaviest HeaviestOf(const PicturePtr& glyph) {
  PicturePtr mask = glyph->Mask();
  int bestColumn = 0, bestColumnSum = -1, bestRow = 0, bestRowSum = -1;
  for (int x = 0; x < mask->Width(); ++x) {
    int sum = 0;
    for (int y = 0; y < mask->Height(); ++y) sum += 255 - MaskOf(glyph, x, y).red;
    if (sum > bestColumnSum) bestColumnSum = sum, bestColumn = x;
  }
  for (int y = 0; y < mask->Height(); ++y) {
    int sum = 0;
    for (int x = 0; x < mask->Width(); ++x) sum += 255 - MaskOf(glyph, x, y).red;
    if (sum > bestRowSum) bestRowSum = sum, bestRow = y;
  }
  return {double(bestColumn) / mask->Width(), double(bestRow) / mask->Height()};
}

}  // namespace

TEST_F(KeyDisplayTest, TypedKeysBecomeCodesAndLabels) {
  // clang-format off
  struct Case { const char* typed; int32_t key; const char* label; bool raises; };
  const Case cases[] = {
    {"a",    97,  "A",      true},
    {"A",    97,  "A",      true},
    {"d",    100, "D",      true},
    {"7",    55,  "7",      true},
    {",",    44,  ",",      true},
    {"\x1C", 28,  "",       true},  // arrows show a glyph, no label
    {"\x1D", 29,  "",       true},
    {"\x1E", 30,  "",       true},
    {"\x1F", 31,  "",       true},
    {"\r",   13,  "Return", true},
    {"\x03", 3,   "Enter",  true},
    {"\x1B", 27,  "Esc",    true},
    {"\t",   9,   "Tab",    true},
    {" ",    32,  "Space",  true},
    {"\x0B", 11,  "PgUp",   true},
    {"\x0C", 12,  "PgDn",   true},
    {"\x01", 1,   "Home",   true},
    {"\x04", 4,   "End",    true},
    {"\x05", 5,   "Help",   true},
    {"\x08", 0,   "",       false},  // Backspace and Delete clear it
    {"\x7F", 0,   "",       false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label + std::string(" from ") + std::to_string(int(c.typed[0])));
    changes.clear();
    auto* k = Make();
    k->SetKey(120, false);  // shows "X" first, so every case is a change
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(Key(*k, c.typed));  // every key is taken
    EXPECT_EQ(k->GetKey(), c.key);
    EXPECT_EQ(k->Label(), c.label);
    EXPECT_EQ(changes, c.raises ? std::vector<int32_t>{c.key} : std::vector<int32_t>{});
    EXPECT_EQ(k->Glyph() != nullptr, c.key != 0);
    // Typing it again changes nothing and raises nothing.
    EXPECT_TRUE(Key(*k, c.typed));
    EXPECT_EQ(changes.size(), c.raises ? 1u : 0u);
  }
}

TEST_F(KeyDisplayTest, SetKeyWithTheShownKeyDoesNothing) {
  auto* k = Make();
  k->SetKey(100, true);
  PicturePtr glyph = k->Glyph();
  k->SetKey(100, true);
  EXPECT_EQ(changes, std::vector<int32_t>{100});
  EXPECT_EQ(k->Glyph(), glyph);
  k->SetKey(28, false);
  EXPECT_EQ(changes.size(), 1u);
  k->SetKey(127, true);  // clears
  EXPECT_EQ(k->GetKey(), 0);
  EXPECT_EQ(k->Glyph(), nullptr);
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(KeyDisplayTest, ArrowsPointTheirWay) {
  // clang-format off
  struct Case { int32_t key; bool sideways; bool towardsStart; };
  const Case cases[] = {
    {28, true, true},    // left: head at the left
    {29, true, false},   // right
    {30, false, true},   // up: head at the top
    {31, false, false},  // down
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    auto* k = Make();
    k->SetKey(c.key, false);
    ASSERT_NE(k->Glyph(), nullptr);
    Heaviest h = HeaviestOf(k->Glyph());
    double along = c.sideways ? h.column : h.row;
    EXPECT_EQ(along < 0.5, c.towardsStart) << along;
    // Turned arrows swap width and height.
    EXPECT_EQ(k->Glyph()->Width() > k->Glyph()->Height(), c.sideways);
  }
}

TEST_F(KeyDisplayTest, GlyphSitsLeftAndLowOnTheCap) {
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    UseScale(scale);
    auto* k = Make(30, 30);
    k->SetKey(100, false);
    QImage image = Painted(*k);
    // The glyph is the dark ink on the light cap.
    const Box ink = BoundingBox(image.width(), image.height(), [&](int x, int y) {
      return qAlpha(image.pixel(x, y)) == 255 && qRed(image.pixel(x, y)) < 150;
    });
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.left, 6 * scale);                // a fifth of the width in
    EXPECT_LE(ink.right, 6 * scale + 15 * scale);  // at most half the width wide
    EXPECT_LE(ink.bottom, 23 * scale);             // bottom at three quarters
    EXPECT_GE(ink.bottom, 19 * scale);
  }
}

TEST_F(KeyDisplayTest, CapIsSlicedAndOnlyTheMiddleStretches) {
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    UseScale(scale);
    auto* narrow = Make(30, 30);
    auto* wide = Make(60, 30);
    Painted(*narrow);
    Painted(*wide);
    PicturePtr a = narrow->Back(), b = wide->Back();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Width(), 60 * scale);
    EXPECT_EQ(b->Height(), 30 * scale);
    // The caps (a quarter of the art, here 7.5 points) look the same.
    const int cap = 7 * scale;
    for (int y = 0; y < 30 * scale; ++y) {
      for (int x = 0; x < cap; ++x) {
        ASSERT_TRUE(Near(PixelOf(a, x, y), PixelOf(b, x, y), 3)) << x << ", " << y;
        ASSERT_TRUE(Near(MaskOf(a, x, y), MaskOf(b, x, y), 3)) << x << ", " << y;
        const int ax = a->Width() - 1 - x, bx = b->Width() - 1 - x;
        ASSERT_TRUE(Near(PixelOf(a, ax, y), PixelOf(b, bx, y), 3)) << x << ", " << y;
      }
    }
    // Rounded corners are clear, the middle opaque.
    EXPECT_EQ(MaskOf(b, 0, 0), Color::FromHex(0xFFFFFF));
    EXPECT_EQ(MaskOf(b, b->Width() / 2, b->Height() / 2), Color::FromHex(0x000000));
  }
}

TEST_F(KeyDisplayTest, FocusDarkensTheCap) {
  auto* k = Make();
  Painted(*k);
  Color plain = PixelOf(k->Back(), 15, 12);
  PicturePtr before = k->Back();
  Focus(*k, true);
  Painted(*k);
  EXPECT_NE(k->Back(), before);  // rebuilt for the focus
  Color dark = PixelOf(k->Back(), 15, 12);
  // Black at (255 - 0xD0) / 255 over the cap.
  EXPECT_NEAR(dark.red, plain.red * (1 - (255 - 0xD0) / 255.0), 2);
  Focus(*k, false);
  Painted(*k);
  EXPECT_EQ(PixelOf(k->Back(), 15, 12), plain);
}

TEST_F(KeyDisplayTest, ScaleTwoOnceSeenStays) {
  auto* k = Make();
  Painted(*k);
  EXPECT_EQ(k->Back()->Width(), 30);
  Canvas::SetBackingScaleForTests(2);
  Painted(*k);
  PicturePtr retina = k->Back();
  EXPECT_EQ(retina->Width(), 60);
  // Back on an ordinary screen the kept scale is still 2: no rebuild.
  Canvas::SetBackingScaleForTests(1);
  Painted(*k);
  EXPECT_EQ(k->Back(), retina);
}

TEST_F(KeyDisplayTest, ClickTakesTheFocusOnlyWhenHandlingInput) {
  auto* k = Make();
  EXPECT_TRUE(k->AcceptFocus());
  EXPECT_TRUE(k->UseFocusRing);
  EXPECT_TRUE(Down(*k, 3, 3));
  auto* passive = window.Add<KeyProbe>();
  passive->HandleInput = false;
  passive->RaiseOpen();
  EXPECT_FALSE(passive->AcceptFocus());
  EXPECT_FALSE(Down(*passive, 3, 3));
}

TEST_F(KeyDisplayTest, TooSmallDisplaysDrawNothing) {
  // clang-format off
  struct Case { int width, height; };
  const Case cases[] = {{0, 30}, {30, 0}, {0, 0}, {1, 1000}, {1000, 1}};
  // clang-format on
  for (int scale : {1, 2}) {
    UseScale(scale);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
      auto* k = Make(c.width, c.height);
      k->SetKey(28, true);
      Focus(*k, true);
      Key(*k, "q");
      QImage image = Painted(*k);
      EXPECT_EQ(k->GetKey(), 113);
      if (!k->Back()) {
        for (int y = 0; y < image.height(); ++y)
          for (int x = 0; x < image.width(); ++x) ASSERT_EQ(qAlpha(image.pixel(x, y)), 0);
      }
    }
  }
}
