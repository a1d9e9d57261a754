/*
 * Tests that DevicePixelsPerPoint reports the surface's device pixel ratio and that
 * EnableSmoothScaling turns smoothing on only when the Graphics has a surface. An unbound or null
 * Graphics gives no value and leaves the flag unchanged.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "framework/Graphics.h"
#include "framework/Picture.h"
#include "platform/GraphicsContext.h"

TEST(GraphicsContext, DevicePixelsPerPointFollowsTheSurface) {
  struct Case {
    double ratio;
    double expected;
  };
  for (const Case& c : {Case{1.0, 1.0}, Case{2.0, 2.0}, Case{3.0, 3.0}}) {
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(c.ratio);
    Graphics g(&image, nullptr);
    auto scale = GraphicsContext::DevicePixelsPerPoint(&g);
    ASSERT_TRUE(scale) << c.ratio;
    EXPECT_EQ(*scale, c.expected);
  }
  // A picture made by Picture::Make reports exactly 1.0.
  auto p = Picture::Make(3, 3);
  EXPECT_EQ(GraphicsContext::DevicePixelsPerPoint(&p->Graphics()), 1.0);
}

TEST(GraphicsContext, NoSurfaceMeansNoAnswerAndNoChange) {
  Graphics unbound(nullptr, nullptr);
  EXPECT_FALSE(GraphicsContext::DevicePixelsPerPoint(&unbound));
  EXPECT_FALSE(GraphicsContext::DevicePixelsPerPoint(nullptr));

  // The flag is cleared first, so a false result can be seen to have left it alone.
  unbound.SmoothScaling = false;
  EXPECT_FALSE(GraphicsContext::EnableSmoothScaling(&unbound));
  EXPECT_FALSE(unbound.SmoothScaling);
  EXPECT_FALSE(GraphicsContext::EnableSmoothScaling(nullptr));

  auto p = Picture::Make(3, 3);
  p->Graphics().SmoothScaling = false;
  EXPECT_TRUE(GraphicsContext::EnableSmoothScaling(&p->Graphics()));
  EXPECT_TRUE(p->Graphics().SmoothScaling);
}
