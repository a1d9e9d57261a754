/*
 * Tests FillRectPlusModule, where FillRectPlusSetup keeps a colour and opacity for later
 * FillRectPlus calls to blend over a rectangle of a Graphics. The tests check that one setup
 * serves several fills and leaves ForeColor untouched. They also check that opacity above 1 acts
 * as opaque and 0 or below draws nothing. Empty or negative sizes, a null Graphics, or no setup at
 * all draw nothing. On a double-density surface, coordinates count in points.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "effects/EffectsTestSupport.h"
#include "effects/FillRectPlusModule.h"

using namespace EffectsTest;

namespace {

class FillRectPlusTest : public ::testing::Test {
 protected:
  // Clearing DrawO means no setup carries over between tests, which the no-setup check in the
  // third test relies on.
  void SetUp() override { FillRectPlusModule::DrawO.reset(); }
};

}  // namespace

TEST_F(FillRectPlusTest, OneSetupServesSeveralStripsAndLeavesTheRestAlone) {
  PicturePtr p = Filled(30, 10, Grey(255));
  Graphics& g = p->Graphics();
  g.ForeColor = Color::RGB(1, 2, 3);
  FillRectPlusModule::FillRectPlusSetup(Color::RGB(0, 0, 0), 0.15);
  for (int x : {0, 10, 20}) FillRectPlusModule::FillRectPlus(g, x, 0, 5, 10);

  // Black at 15 % over white.
  const uint32_t strip = At(p, 0, 0);
  // 255 × (1 − 0.15) = 216.75, which rounds to 217; a tolerance of 1 allows for the platform's
  // rounding.
  EXPECT_TRUE(Near(strip, Grey(217), 1));
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 30; ++x) {
      // Strips start at x = 0, 10 and 20 and are 5 wide, so a column is filled exactly when x % 10
      // < 5.
      const bool inStrip = x % 10 < 5;
      ASSERT_EQ(At(p, x, y), inStrip ? strip : Grey(255)) << x << "," << y;
    }
  }
  // The fill must not leave its colour behind in ForeColor.
  EXPECT_EQ(g.ForeColor, Color::RGB(1, 2, 3));
}

TEST_F(FillRectPlusTest, BlendsAtTheSetUpOpacity) {
  struct Case {
    Color colour;
    double opacity;
    uint32_t under;
    uint32_t expected;
  };
  // Worked values: black at 0.25 over 200 gives 200 × 0.75 = 150, and green at 0.5 over red gives
  // 127.5, so about 128 in both red and green.
  const Case cases[] = {
      {Color::RGB(255, 255, 255), 0.5, Grey(0), Grey(128)},
      {Color::RGB(0, 0, 0), 0.25, Grey(200), Grey(150)},
      {Color::RGB(0, 255, 0), 0.5, Rgb(255, 0, 0), Rgb(128, 128, 0)},
      {Color::RGB(10, 20, 30), 1.0, Grey(255), Rgb(10, 20, 30)},
      {Color::RGB(10, 20, 30), 1.7, Grey(255), Rgb(10, 20, 30)},  // more than opaque is opaque
      {Color::RGB(10, 20, 30), 0.0, Grey(255), Grey(255)},        // nothing at 0 or below
      {Color::RGB(10, 20, 30), -0.5, Grey(255), Grey(255)},
  };
  for (const Case& c : cases) {
    PicturePtr p = Filled(4, 4, c.under);
    FillRectPlusModule::FillRectPlusSetup(c.colour, c.opacity);
    FillRectPlusModule::FillRectPlus(p->Graphics(), 1, 1, 2, 2);
    EXPECT_TRUE(Near(At(p, 1, 1), c.expected, 1)) << c.opacity;
    EXPECT_TRUE(Near(At(p, 2, 2), c.expected, 1)) << c.opacity;
    // The rectangle (1, 1, 2, 2) covers only pixels 1 and 2, so the corners must keep the colour
    // underneath.
    EXPECT_EQ(At(p, 0, 0), c.under);
    EXPECT_EQ(At(p, 3, 3), c.under);
  }
}

TEST_F(FillRectPlusTest, EmptyRectanglesNilGraphicsAndNoSetupDrawNothing) {
  PicturePtr p = Filled(6, 6, Grey(40));
  // Before any setup there is no fill to draw.
  FillRectPlusModule::FillRectPlus(p->Graphics(), 0, 0, 6, 6);
  EXPECT_EQ(Pixels(p), Pixels(Filled(6, 6, Grey(40))));

  FillRectPlusModule::FillRectPlusSetup(Color::RGB(255, 0, 0), 1.0);
  const int sizes[][2] = {{0, 5}, {5, 0}, {-3, 5}, {5, -1}, {0, 0}};
  for (const auto& s : sizes) FillRectPlusModule::FillRectPlus(p->Graphics(), 0, 0, s[0], s[1]);
  FillRectPlusModule::FillRectPlus(nullptr, 0, 0, 6, 6);
  EXPECT_EQ(Pixels(p), Pixels(Filled(6, 6, Grey(40))));
}

TEST_F(FillRectPlusTest, FillsInPointsOnADoubleDensitySurface) {
  QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
  image.fill(0xFF000000u);
  // At ratio 2, the rectangle (1, 1, 2, 1) in points covers pixels x 2 to 5 and y 2 to 3.
  image.setDevicePixelRatio(2);
  Graphics g(&image, nullptr);
  FillRectPlusModule::FillRectPlusSetup(Color::RGB(255, 255, 255), 0.5);
  FillRectPlusModule::FillRectPlus(g, 1, 1, 2, 1);
  g.End();
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 2 && y < 4;
      EXPECT_TRUE(Near(image.pixel(x, y) & 0xFFFFFFu, inside ? Grey(128) : Grey(0), 1))
          << x << "," << y;
    }
  }
}
