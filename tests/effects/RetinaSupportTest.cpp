/*
 * Checks how RetinaSupport measures a drawing context's scale and keeps it in the shared
 * lastRetinaMultiple. A device pixel ratio is cut to a whole number of at least 1 and stored.
 * Contexts without a surface answer 1 without storing, and once 2 is stored every later call
 * answers 2. The fixture clears the shared value before each test so one test's result cannot leak
 * into the next. EnableInterpolation must set SmoothScaling only on a context that has a surface.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "effects/RetinaSupport.h"
#include "framework/Graphics.h"
#include "framework/Picture.h"

namespace {

class RetinaSupportTest : public ::testing::Test {
 protected:
  void SetUp() override { RetinaSupport::lastRetinaMultiple = 0; }

  // A drawing surface at a device pixel ratio, as a control's backing has.
  struct Surface {
    explicit Surface(double ratio) : image(16, 16, QImage::Format_ARGB32_Premultiplied) {
      image.setDevicePixelRatio(ratio);
    }
    QImage image;
    // Declared after image so the image is built before Graphics is constructed around its
    // address.
    Graphics g{&image, nullptr};
  };
};

}  // namespace

TEST_F(RetinaSupportTest, OrdinaryScaleIsMeasuredAgainUntilADoubleOneSticks) {
  PicturePtr picture = Picture::Make(4, 4);
  Graphics unbound(nullptr, nullptr);
  Surface retina(2);

  EXPECT_EQ(RetinaSupport::GetRetinaMultiple(picture->Graphics()), 1);
  EXPECT_EQ(RetinaSupport::lastRetinaMultiple, 1);
  // No surface, or no context at all: 1, and the kept value stays.
  RetinaSupport::lastRetinaMultiple = 0;
  EXPECT_EQ(RetinaSupport::GetRetinaMultiple(unbound), 1);
  EXPECT_EQ(RetinaSupport::GetRetinaMultiple(nullptr), 1);
  EXPECT_EQ(RetinaSupport::lastRetinaMultiple, 0);

  EXPECT_EQ(RetinaSupport::GetRetinaMultiple(retina.g), 2);
  // From now on every context answers 2, a 1× picture and a nil one too.
  EXPECT_EQ(RetinaSupport::GetRetinaMultiple(picture->Graphics()), 2);
  EXPECT_EQ(RetinaSupport::GetRetinaMultiple(unbound), 2);
  EXPECT_EQ(RetinaSupport::GetRetinaMultiple(nullptr), 2);
  EXPECT_EQ(RetinaSupport::lastRetinaMultiple, 2);
}

TEST_F(RetinaSupportTest, ScalesAreCutToWholeNumbersAndNeverBelowOne) {
  struct Case {
    double ratio;
    int expected;
  };
  // 1.5 → 1 and 2.75 → 2 show truncation; 0.5 → 1 shows the floor of 1.
  for (const Case& c : {Case{1, 1}, Case{1.5, 1}, Case{0.5, 1}, Case{2.75, 2}, Case{3, 3}}) {
    RetinaSupport::lastRetinaMultiple = 0;
    Surface s(c.ratio);
    EXPECT_EQ(RetinaSupport::GetRetinaMultiple(s.g), c.expected) << c.ratio;
    EXPECT_EQ(RetinaSupport::lastRetinaMultiple, c.expected) << c.ratio;
  }
}

TEST_F(RetinaSupportTest, EnableInterpolationSmoothsScaledPicturesWhereThereIsASurface) {
  Surface s(2);
  s.g.SmoothScaling = false;
  RetinaSupport::EnableInterpolation(s.g);
  EXPECT_TRUE(s.g.SmoothScaling);

  Graphics unbound(nullptr, nullptr);
  unbound.SmoothScaling = false;
  RetinaSupport::EnableInterpolation(unbound);
  EXPECT_FALSE(unbound.SmoothScaling);
  RetinaSupport::EnableInterpolation(nullptr);  // does nothing
}
