/*
 * Checks pictures, their masks and the drawing done through Graphics, mostly by reading pixels
 * back through RGBSurface or ImageForReading. A picture starts without a mask, and its first
 * Mask() call creates one. DrawPicture then blends through that mask, with white letting nothing
 * through and black drawing opaquely. Reshape and PixelMemory are checked for reuse of pixel
 * memory, images that share it, and sanitizer poisoning around it. Several tests build a reference
 * with Qt's own QPainter on a deep copy and compare it pixel by pixel. Tests that set a Canvas
 * backing scale set it back to 0 at the end so it does not reach later tests.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "framework/Canvas.h"
#include "framework/Graphics.h"
#include "framework/Picture.h"
#include "framework/RGBSurface.h"
#include "framework/Window.h"
#include "framework/internal/PixelMemory.h"

// Present only when AddressSanitizer's runtime is linked in.
extern "C" int __asan_address_is_poisoned(const volatile void* address) __attribute__((weak));

// The mask made by the first Mask() call starts black, which later tests show draws the picture
// fully opaque, and a second call returns the same pointer rather than making a new mask.
TEST(Picture, NewPictureIsWhiteAndNewMaskBlack) {
  auto p = Picture::Make(7, 5);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Width(), 7);
  EXPECT_EQ(p->Height(), 5);
  EXPECT_FALSE(p->HasMask());
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) ASSERT_EQ(p->RGBSurface().Pixel(x, y), Color::RGB(255, 255, 255));
  auto m = p->Mask();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->RGBSurface().Pixel(3, 2), Color::RGB(0, 0, 0));
  EXPECT_EQ(p->Mask(), m);  // made once
}

// A zero or negative side gives an empty pointer, and so does 100000 x 100000, which would be ten
// billion pixels.
TEST(Picture, ImpossibleSizesGiveNull) {
  EXPECT_FALSE(Picture::Make(0, 10));
  EXPECT_FALSE(Picture::Make(10, -1));
  EXPECT_FALSE(Picture::Make(100000, 100000));
}

TEST(Picture, AReshapedPictureKeepsItsMemoryUnlessACopyOfItsImageSharesIt) {
  auto p = Picture::MakeUnfilled(40, 30);
  auto fill = [&p](Color c) {
    Graphics& g = p->Graphics();
    g.ForeColor = c;
    g.FillRect(0, 0, p->Width(), p->Height());
    // Anti-aliasing is switched off after every fill, so finding it on again after each Reshape
    // shows that a reshape gives the picture fresh Graphics state.
    g.AntiAlias = false;
  };
  fill(Color::RGB(10, 20, 30));
  ASSERT_TRUE(p->Reshape(50, 20));
  // Taken after the reshape to 50 x 20, which is 1000 pixels; each later size in the loop needs at
  // most that many (12 x 9 is 108 and 20 x 50 is 1000), so each must land in this same memory.
  const uchar* memory = p->ImageForReading().constBits();
  // Smaller, then as large again: the same memory, and a context in a new
  // picture's state that draws at the new size.
  for (auto [w, h] : {std::pair{12, 9}, {50, 20}, {20, 50}}) {
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    ASSERT_TRUE(p->Reshape(w, h));
    EXPECT_EQ(p->Width(), w);
    EXPECT_EQ(p->Height(), h);
    EXPECT_EQ(p->ImageForReading().size(), QSize(w, h));
    EXPECT_EQ(p->ImageForReading().constBits(), memory);
    EXPECT_TRUE(p->Graphics().AntiAlias);
    fill(Color::RGB(200, 0, 0));
    EXPECT_EQ(p->RGBSurface().Pixel(w - 1, h - 1), Color::RGB(200, 0, 0));
  }
  // An image copied from it keeps its pixels through the next reshape.
  const QImage copy = p->ImageForReading();
  ASSERT_TRUE(p->Reshape(10, 10));
  fill(Color::RGB(0, 0, 200));
  EXPECT_EQ(copy.size(), QSize(20, 50));
  EXPECT_EQ(copy.pixel(0, 0), qRgb(200, 0, 0));
  EXPECT_EQ(p->RGBSurface().Pixel(9, 9), Color::RGB(0, 0, 200));
  // New memory made with room to grow into.
  ASSERT_TRUE(p->Reshape(30, 30, 80 * 80));
  const uchar* roomy = p->ImageForReading().constBits();
  ASSERT_TRUE(p->Reshape(80, 80));
  EXPECT_EQ(p->ImageForReading().constBits(), roomy);
  fill(Color::RGB(0, 90, 0));
  EXPECT_EQ(p->RGBSurface().Pixel(79, 79), Color::RGB(0, 90, 0));
  ASSERT_TRUE(p->Reshape(10, 10));
  // Sizes that cannot be made, and a picture with a mask, stay as they are.
  EXPECT_FALSE(p->Reshape(0, 10));
  EXPECT_FALSE(p->Reshape(100000, 100000));
  EXPECT_EQ(p->Width(), 10);
  // Calling Mask() creates the mask, and from then on Reshape refuses and the width stays 10.
  p->Mask();
  EXPECT_FALSE(p->Reshape(20, 20));
  EXPECT_EQ(p->Width(), 10);
}

TEST(Picture, AWindowSizedPictureIsAPictureLikeAnyOther) {
  // Large enough to be laid out in huge pages.
  auto p = Picture::Make(2400, 1800);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->RGBSurface().Pixel(0, 0), Color::RGB(255, 255, 255));
  EXPECT_EQ(p->RGBSurface().Pixel(2399, 1799), Color::RGB(255, 255, 255));
  Graphics& g = p->Graphics();
  g.ForeColor = Color::RGB(0, 128, 0);
  g.FillRect(2390, 1790, 10, 10);
  EXPECT_EQ(p->RGBSurface().Pixel(2399, 1799), Color::RGB(0, 128, 0));
  // It shrinks and grows again within its memory.
  const uchar* memory = p->ImageForReading().constBits();
  ASSERT_TRUE(p->Reshape(1000, 1000));
  ASSERT_TRUE(p->Reshape(1800, 2400));
  EXPECT_EQ(p->ImageForReading().constBits(), memory);
  // A copy of its image outlives it.
  p->Graphics().ForeColor = Color::RGB(0, 128, 0);
  p->Graphics().FillRect(0, 0, 1, 1);
  const QImage copy = p->ImageForReading();
  // Destroying the picture must not take the copy's pixels with it: the copy still reads the green
  // pixel drawn just before.
  p.reset();
  EXPECT_EQ(copy.size(), QSize(1800, 2400));
  EXPECT_EQ(copy.pixel(0, 0), qRgb(0, 128, 0));
}

TEST(Picture, TheSanitizerSeesAnOverrunOfPixelsOfAnySize) {
  // With the runtime absent, the weak declaration leaves the function's address null, so the test
  // skips instead of calling through it.
  if (!__asan_address_is_poisoned) GTEST_SKIP() << "not a sanitizer build";
  // clang-format off
  const size_t sizes[] = {
      1000000,      // left to the allocator
      1 << 20,      // 4 MB exactly: whole huge pages, no slack
      1600000,      // huge pages with slack after the pixels
      2400 * 1800,  // a window-sized canvas
      3200 * 2400,
  };
  // clang-format on
  for (size_t pixels : sizes) {
    SCOPED_TRACE(pixels);
    // Each allocation must leave exactly its pixels addressable: the first and the last must be
    // unpoisoned, and the word just past the end and the word just before the start must be
    // poisoned.
    auto memory = PixelMemory::Allocate(pixels);
    ASSERT_TRUE(memory);
    const uint32_t* p = memory->Pixels();
    EXPECT_FALSE(__asan_address_is_poisoned(p));
    EXPECT_FALSE(__asan_address_is_poisoned(p + pixels - 1));
    EXPECT_TRUE(__asan_address_is_poisoned(p + pixels));
    EXPECT_TRUE(__asan_address_is_poisoned(p - 1));
  }
  // Freed mappings leave nothing poisoned for whatever is mapped there next.
  for (int i = 0; i < 4; ++i) {
    auto memory = PixelMemory::Allocate(1600000 + i * 100000);
    ASSERT_TRUE(memory);
    const uint32_t* p = memory->Pixels();
    EXPECT_FALSE(__asan_address_is_poisoned(p + memory->Size() - 1));
  }
}

// With a mask grey of 128, black drawn over white keeps 128/255 of the white: 255 x 128 / 255 =
// 128, hence the tolerance of 1. The target's own mask of 200 must come through the draw
// unchanged.
TEST(Picture, DrawnThroughHalfGreyMaskBlendsHalfAndLeavesTargetMask) {
  auto src = Picture::Make(4, 4);
  src->Graphics().ForeColor = Color::RGB(0, 0, 0);
  src->Graphics().FillRect(0, 0, 4, 4);
  src->Mask()->Graphics().ForeColor = Color::RGB(128, 128, 128);
  src->Mask()->Graphics().FillRect(0, 0, 4, 4);

  auto dst = Picture::Make(4, 4);  // white
  auto dstMask = dst->Mask();
  dstMask->Graphics().ForeColor = Color::RGB(200, 200, 200);
  dstMask->Graphics().FillRect(0, 0, 4, 4);

  dst->Graphics().DrawPicture(src, 0, 0);
  Color c = dst->RGBSurface().Pixel(2, 2);
  EXPECT_NEAR(c.red, 128, 1);
  EXPECT_NEAR(c.green, 128, 1);
  EXPECT_EQ(dst->Mask()->RGBSurface().Pixel(2, 2), Color::RGB(200, 200, 200));
}

TEST(Picture, ClearMaskAreasKeepHiddenColoursAndShowNothing) {
  auto src = Picture::Make(2, 1);
  src->RGBSurface().SetPixel(0, 0, Color::RGB(255, 0, 0));
  src->RGBSurface().SetPixel(1, 0, Color::RGB(0, 0, 255));
  // Only pixel 0 is made clear; pixel 1 keeps the black of a new mask and so draws its blue
  // opaquely.
  src->Mask()->RGBSurface().SetPixel(0, 0, Color::RGB(255, 255, 255));  // clear
  auto dst = Picture::Make(2, 1);
  dst->Graphics().ForeColor = Color::RGB(0, 255, 0);
  dst->Graphics().FillRect(0, 0, 2, 1);
  dst->Graphics().DrawPicture(src, 0, 0);
  EXPECT_EQ(dst->RGBSurface().Pixel(0, 0), Color::RGB(0, 255, 0));
  EXPECT_EQ(dst->RGBSurface().Pixel(1, 0), Color::RGB(0, 0, 255));
  // A clear mask hides the source colour without erasing it: the source still holds red.
  EXPECT_EQ(src->RGBSurface().Pixel(0, 0), Color::RGB(255, 0, 0));
}

TEST(Picture, MaskChangesAfterADrawAreSeenByTheNextDraw) {
  auto src = Picture::Make(1, 1);
  src->RGBSurface().SetPixel(0, 0, Color::RGB(0, 0, 0));
  auto dst = Picture::Make(1, 1);
  // Before any mask exists, the draw is opaque.
  dst->Graphics().DrawPicture(src, 0, 0);
  EXPECT_EQ(dst->RGBSurface().Pixel(0, 0), Color::RGB(0, 0, 0));
  // The second draw must use the mask as it is now, white and so clear, not as it was at the first
  // draw.
  src->Mask()->RGBSurface().SetPixel(0, 0, Color::RGB(255, 255, 255));
  dst->RGBSurface().SetPixel(0, 0, Color::RGB(9, 9, 9));
  dst->Graphics().DrawPicture(src, 0, 0);
  EXPECT_EQ(dst->RGBSurface().Pixel(0, 0), Color::RGB(9, 9, 9));
}

TEST(Graphics, RectFrameLiesInsideWithPenSizes) {
  auto p = Picture::Make(10, 10);
  Graphics& g = p->Graphics();
  g.ForeColor = Color::RGB(0, 0, 0);
  g.PenWidth = 2;
  g.PenHeight = 1;
  // The frame lies inside columns 1 to 8 and rows 1 to 8. A pen 2 wide paints columns 1 and 2 on
  // the left and 7 and 8 on the right, and a pen 1 high paints only rows 1 and 8.
  g.DrawRect(1, 1, 8, 8);
  RGBSurface& s = p->RGBSurface();
  const Color black = Color::RGB(0, 0, 0), white = Color::RGB(255, 255, 255);
  EXPECT_EQ(s.Pixel(0, 0), white);
  EXPECT_EQ(s.Pixel(1, 1), black);
  EXPECT_EQ(s.Pixel(2, 4), black);  // left side two wide
  EXPECT_EQ(s.Pixel(3, 4), white);
  EXPECT_EQ(s.Pixel(7, 4), black);  // right side two wide
  EXPECT_EQ(s.Pixel(6, 4), white);
  EXPECT_EQ(s.Pixel(4, 2), white);  // top one high
  EXPECT_EQ(s.Pixel(4, 8), black);
  EXPECT_EQ(s.Pixel(9, 9), white);
}

TEST(Graphics, FillPolygonSkipsElementZeroAndTextUsesPixelSizes) {
  auto p = Picture::Make(20, 20);
  Graphics& g = p->Graphics();
  g.AntiAlias = false;
  g.ForeColor = Color::RGB(255, 0, 0);
  // Element 0 (999) is ignored, and the rest are x, y pairs: (0,0), (20,0), (20,20), (0,20), a
  // polygon that covers the whole picture.
  g.FillPolygon({999, 0, 0, 20, 0, 20, 20, 0, 20});
  EXPECT_EQ(p->RGBSurface().Pixel(10, 10), Color::RGB(255, 0, 0));
  g.TextSize = 20;
  // At 20 pixels the expected height is 23, within 5 either way.
  EXPECT_NEAR(g.TextHeight(), 20 * 1.15, 20 * 0.25);  // 72 dpi: points are pixels
  EXPECT_GT(g.StringWidth("WWW"), g.StringWidth("W"));
}

TEST(Graphics, ScaledDrawFromASourceRectangle) {
  auto src = Picture::Make(4, 4);
  src->Graphics().ForeColor = Color::RGB(0, 0, 255);
  src->Graphics().FillRect(2, 2, 2, 2);
  auto dst = Picture::Make(8, 8);
  // The arguments are the target rectangle and then the source rectangle. The 2 x 2 blue corner at
  // (2,2) is stretched four times to fill the whole 8 x 8 target, so even (0,0) turns blue.
  dst->Graphics().DrawPicture(src, 0, 0, 8, 8, 2, 2, 2, 2);
  EXPECT_EQ(dst->RGBSurface().Pixel(4, 4), Color::RGB(0, 0, 255));
  EXPECT_EQ(dst->RGBSurface().Pixel(0, 0), Color::RGB(0, 0, 255));
}

TEST(RGBSurface, TransformAppliesOneTableToEveryChannel) {
  auto p = Picture::Make(2, 1);
  p->RGBSurface().SetPixel(0, 0, Color::RGB(10, 20, 30));
  std::array<int, 256> table{};
  // Each channel v becomes 300 - v, clamped to 255. So 10, 20 and 30 become 290, 280 and 270, each
  // clamped to 255, and the untouched white pixel's 255 becomes 45.
  for (int i = 0; i < 256; ++i) table[i] = 300 - i;  // clamps at 255
  p->RGBSurface().Transform(table);
  EXPECT_EQ(p->RGBSurface().Pixel(0, 0), Color::RGB(255, 255, 255));
  EXPECT_EQ(p->RGBSurface().Pixel(1, 0), Color::RGB(45, 45, 45));
}

TEST(Graphics, OwnBlendOfUnscaledPicturesMatchesQt) {
  // Every mask grey over a spread of target colours, against Qt's own
  // source-over draw of the same premultiplied picture.
  auto src = Picture::Make(256, 1);
  auto dst = Picture::Make(256, 4);
  for (int x = 0; x < 256; ++x) {
    src->RGBSurface().SetPixel(x, 0, Color::RGB(x, 255 - x, (x * 7) % 256));
    // Source column x gets mask grey x, so the 256 columns cover every opacity from opaque to
    // clear.
    src->Mask()->RGBSurface().SetPixel(x, 0, Color::RGB(x, x, x));
    for (int y = 0; y < 4; ++y) dst->RGBSurface().SetPixel(x, y, Color::RGB(y * 80, x, 200));
  }
  // copy() detaches the reference from dst's memory, so painting it leaves dst as it was.
  QImage reference = dst->ImageForReading().copy();
  {
    QPainter p(&reference);
    // Composite() is the premultiplied picture, and the 1-row source is drawn once per target row,
    // as DrawPicture does below.
    for (int y = 0; y < 4; ++y) p.drawImage(QPointF(0, y), src->Composite());
  }
  for (int y = 0; y < 4; ++y) dst->Graphics().DrawPicture(src, 0, y);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 256; ++x) {
      QColor want(reference.pixel(x, y));
      Color got = dst->RGBSurface().Pixel(x, y);
      ASSERT_NEAR(got.red, want.red(), 1) << x << "," << y;
      ASSERT_NEAR(got.green, want.green(), 1) << x << "," << y;
      ASSERT_NEAR(got.blue, want.blue(), 1) << x << "," << y;
    }
  }
}

TEST(Graphics, UnscaledDrawsClipAtEveryEdge) {
  auto src = Picture::Make(4, 4);
  src->Graphics().ForeColor = Color::RGB(0, 0, 255);
  src->Graphics().FillRect(0, 0, 4, 4);
  // The clear top-left pixel must stay hidden wherever the source lands, which is why the expected
  // area below leaves out the origin pixel.
  src->Mask()->RGBSurface().SetPixel(0, 0, Color::RGB(255, 255, 255));
  struct Case {
    int x, y;
  };
  // These positions put the source partly or wholly outside the 6 x 6 target. At (5,5) only the
  // masked corner would land inside, so the target stays all white; at (-10,0) and (0,10) nothing
  // lands inside.
  for (Case c : {Case{-2, -2}, Case{4, -3}, Case{-3, 4}, Case{5, 5}, Case{-10, 0}, Case{0, 10}}) {
    auto dst = Picture::Make(6, 6);
    dst->Graphics().DrawPicture(src, c.x, c.y);
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 6; ++x) {
        bool inside = x >= c.x && x < c.x + 4 && y >= c.y && y < c.y + 4 && !(x == c.x && y == c.y);
        EXPECT_EQ(dst->RGBSurface().Pixel(x, y),
                  inside ? Color::RGB(0, 0, 255) : Color::RGB(255, 255, 255))
            << c.x << "," << c.y << " at " << x << "," << y;
      }
    }
  }
}

TEST(Graphics, MaskedPicturesDrawnByRunsMatchQtAtAnyPlaceAndPart) {
  // Clear, partly clear and opaque pixels mixed in runs of every length.
  auto src = Picture::Make(23, 9);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 23; ++x) {
      src->RGBSurface().SetPixel(x, y, Color::RGB(x * 11, 255 - y * 20, (x * y * 7) % 256));
      // Kinds 0 and 1 are clear (grey 255), kinds 2 and 3 are opaque (grey 0), and kinds 4 to 6
      // get a grey in between. The x / 4 term breaks the pattern up so runs of each kind have
      // differing lengths.
      const int kind = (x * 5 + y * 3 + x / 4) % 7;
      const int grey = kind < 2 ? 255 : kind < 4 ? 0 : (x * 37 + y * 91) % 256;
      src->Mask()->RGBSurface().SetPixel(x, y, Color::RGB(grey, grey, grey));
    }
  }
  struct Case {
    int x, y, sx, sy, w, h;
  };
  // The cases include a negative place, a place past the target, an inner part, and parts that run
  // off the source. For example, part (18,7) of size 9 x 9 keeps only 5 x 2 source pixels.
  const Case cases[] = {
      {3, 2, 0, 0, 23, 9}, {-5, -3, 0, 0, 23, 9}, {20, 10, 0, 0, 23, 9},
      {7, 4, 5, 2, 11, 6}, {0, 0, 18, 7, 9, 9},   {-2, 6, 3, 0, 40, 40},
  };
  for (const Case& c : cases) {
    auto dst = Picture::Make(30, 16);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 30; ++x) dst->RGBSurface().SetPixel(x, y, Color::RGB(x * 8, y * 15, 90));
    }
    QImage want = dst->ImageForReading().copy();
    {
      QPainter painter(&want);
      // Qt is given the part cut to the source, placed as far from (c.x, c.y) as the cut moved the
      // part's corner from (c.sx, c.sy).
      const QRect part = QRect(c.sx, c.sy, c.w, c.h) & src->Composite().rect();
      painter.drawImage(QPoint(c.x + part.x() - c.sx, c.y + part.y() - c.sy), src->Composite(),
                        part);
    }
    dst->Graphics().DrawPictureInDevicePixels(src, c.x, c.y, c.sx, c.sy, c.w, c.h);
    // The whole image must match Qt's exactly, with no tolerance.
    EXPECT_EQ(dst->ImageForReading(), want) << c.x << "," << c.y << " part " << c.sx << "," << c.sy;
  }
}

TEST(Graphics, AClipLetsDrawingThroughOnlyInItsRectangles) {
  auto red = Picture::Make(10, 10);
  red->Graphics().ForeColor = Color::RGB(255, 0, 0);
  red->Graphics().FillRect(0, 0, 10, 10);
  red->Mask();  // masked, opaque: drawn by its runs, which must honour the clip too
  auto p = Picture::Make(10, 10);
  Graphics& g = p->Graphics();
  // The first two rectangles overlap at (2..3, 2..3); filled twice, that overlap would come out
  // near 64 rather than 128.
  g.SetClip({{1, 1, 3, 3}, {2, 2, 3, 3}, {8, 0, 2, 10}});  // overlapping: drawn once
  g.ForeColor = Color::RGB(0, 0, 0);
  // Half-opaque black over white gives 255 x 0.5 = 127.5, which is expected as 128 in the clipped
  // rows above the red picture.
  g.FillRectTranslucent(0, 0, 10, 10, Color::RGB(0, 0, 0), 0.5);
  g.DrawPicture(red, 0, 5);
  auto inside = [](int x, int y) {
    return (x >= 1 && x < 4 && y >= 1 && y < 4) || (x >= 2 && x < 5 && y >= 2 && y < 5) || x >= 8;
  };
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      Color want = Color::RGB(255, 255, 255);
      if (inside(x, y)) want = y >= 5 ? Color::RGB(255, 0, 0) : Color::RGB(128, 128, 128);
      ASSERT_EQ(p->RGBSurface().Pixel(x, y), want) << x << "," << y;
    }
  }
  // An empty clip lets nothing through and changes nothing.
  const uint64_t changes = g.Changes();
  g.SetClip({});
  g.FillRect(0, 0, 10, 10);
  g.DrawPicture(red, 0, 0);
  g.DrawString("W", 0, 9);
  EXPECT_EQ(g.Changes(), changes);
  EXPECT_EQ(p->RGBSurface().Pixel(0, 0), Color::RGB(255, 255, 255));
  g.ClearClip();
  // ForeColor is still black here, so the unclipped fill shows at (0,0).
  g.FillRect(0, 0, 10, 10);
  EXPECT_EQ(p->RGBSurface().Pixel(0, 0), Color::RGB(0, 0, 0));
  EXPECT_GT(g.Changes(), changes);
}

TEST(Graphics, AClipSetAgainAfterOneWasClearedStillClips) {
  // The painter stays open between the clips, as it does between frames
  // drawn without a paint between them: Qt's painter once dropped a region
  // of several rectangles set after its clip was switched off.
  using Rects = std::vector<PixelRect>;
  const Rects one = {{1, 1, 3, 3}}, two = {{0, 0, 2, 10}, {7, 2, 3, 3}};
  // clang-format off
  const struct { Rects before; Rects after; } rows[] = {
      {one, two}, {two, two}, {{}, two}, {two, one}, {{}, one}, {one, one},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.before.size() << " then " << row.after.size());
    auto p = Picture::Make(10, 10);
    Graphics& g = p->Graphics();
    g.ForeColor = Color::RGB(0, 0, 0);
    g.SetClip(row.before);
    g.FillRect(0, 0, 10, 10);
    g.ClearClip();
    // This pixel sits outside every rectangle in every row, so only a cleared clip can let it be
    // drawn.
    g.FillRect(5, 9, 1, 1);  // unclipped
    g.SetClip(row.after);
    g.ForeColor = Color::RGB(255, 0, 0);
    g.FillRect(0, 0, 10, 10);
    // After element 0, this is the triangle (0,0), (10,0), (10,10), which checks a polygon fill
    // through the new clip too.
    g.FillPolygon({0, 0, 0, 10, 0, 10, 10});
    g.ClearClip();
    auto in = [](const Rects& rects, int x, int y) {
      for (const PixelRect& r : rects) {
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
      }
      return false;
    };
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 10; ++x) {
        Color want = Color::RGB(255, 255, 255);
        // Red wins where it was drawn through the later clip. Black is left only where the earlier
        // clip or the unclipped pixel put it.
        if (in(row.after, x, y)) {
          want = Color::RGB(255, 0, 0);
        } else if (in(row.before, x, y) || (x == 5 && y == 9)) {
          want = Color::RGB(0, 0, 0);
        }
        ASSERT_EQ(p->RGBSurface().Pixel(x, y), want) << x << "," << y;
      }
    }
  }
}

TEST(Graphics, ATranslucentFillOfManyRowsIsQtsFillInOne) {
  // clang-format off
  const struct { int scale; double x, y, w, h; bool antiAlias; } rows[] = {
      {1, 0, 0, 60, 300, false}, {1, 3, 7, 40, 129, true}, {1, 2.5, 10.25, 40, 200.5, false},
      {1, 2.5, 10.25, 40, 200.5, true}, {2, 0, 0, 30, 150, false}, {2, 1.5, 2.5, 20, 100, true},
      {2, 1.25, 2.25, 20, 100.3, false},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "scale " << row.scale << ", " << row.x << "," << row.y << " "
                                    << row.w << " x " << row.h << ", anti-alias " << row.antiAlias);
    Canvas::SetBackingScaleForTests(row.scale);
    Window window;
    auto* canvas = window.Add<Canvas>();
    // At scale 2 the canvas is 32 x 160 points, so it shares the picture's 64 x 320 pixel layout,
    // and the stripe heights are divided by the scale too.
    canvas->SetBounds(0, 0, 64, 320 / row.scale);
    auto picture = Picture::Make(64, 320);
    Graphics& g = row.scale == 1 ? picture->Graphics() : canvas->Graphics();
    // Something other than one colour under the fill.
    g.AntiAlias = false;
    for (int i = 0; i < 16; ++i) {
      g.ForeColor = Color::RGB(16 * i, 255 - 9 * i, 40 + 5 * i);
      // Sixteen stripes, each 20 pixels high, so a fill that covers many rows crosses several
      // different colours.
      g.FillRect(0, i * 20.0 / row.scale, 64, 20.0 / row.scale);
    }
    auto image = [&]() -> QImage {
      return row.scale == 1 ? picture->ImageForReading() : canvas->BackingImage();
    };
    // The reference fill is made on a deep copy of the very image the Graphics draws into, and the
    // two must then be equal pixel for pixel.
    QImage want = image().copy();
    {
      QPainter p(&want);
      p.setRenderHint(QPainter::Antialiasing, row.antiAlias);
      p.setOpacity(0.15);
      p.fillRect(QRectF(row.x, row.y, row.w, row.h), QColor(0, 0, 0));
    }
    g.AntiAlias = row.antiAlias;
    g.FillRectTranslucent(row.x, row.y, row.w, row.h, Color::RGB(0, 0, 0), 0.15);
    EXPECT_EQ(image(), want);
  }
  // Set back to 0 so the scale chosen here does not carry into later tests.
  Canvas::SetBackingScaleForTests(0);
}

TEST(Graphics, DevicePixelsOnACanvasOfScaleTwo) {
  Canvas::SetBackingScaleForTests(2);
  {
    Window w;
    auto* c = w.Add<Canvas>();
    c->SetBounds(0, 0, 10, 10);
    auto blue = Picture::Make(6, 6);
    blue->Graphics().ForeColor = Color::RGB(0, 0, 255);
    blue->Graphics().FillRect(0, 0, 6, 6);
    Graphics& g = c->Graphics();
    // A clip in device pixels, however the points fall.
    g.SetClip({{3, 3, 5, 5}});
    g.ForeColor = Color::RGB(255, 0, 0);
    g.FillRect(0, 0, 10, 10);
    g.ClearClip();
    // The 3 x 4 part at (2,2) of the blue picture lands on device pixels 13 to 15 across and 1 to
    // 4 down, with no scaling.
    g.DrawPictureInDevicePixels(blue, 13, 1, 2, 2, 3, 4);
    const QImage& image = c->BackingImage();
    ASSERT_EQ(image.width(), 20);
    auto at = [&](int x, int y) { return QColor(image.pixel(x, y)); };
    EXPECT_EQ(at(3, 3), QColor(255, 0, 0));
    EXPECT_EQ(at(7, 7), QColor(255, 0, 0));
    EXPECT_EQ(qAlpha(image.pixel(2, 3)), 0);
    EXPECT_EQ(qAlpha(image.pixel(8, 7)), 0);
    EXPECT_EQ(at(13, 1), QColor(0, 0, 255));
    EXPECT_EQ(at(15, 4), QColor(0, 0, 255));
    EXPECT_EQ(qAlpha(image.pixel(16, 1)), 0);
    EXPECT_EQ(qAlpha(image.pixel(13, 5)), 0);
  }
  Canvas::SetBackingScaleForTests(0);
}

TEST(Graphics, ABatchReportsOnceAndALimitedOneOnlyItsRectangles) {
  QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
  int whole = 0;
  std::vector<std::vector<PixelRect>> parts;
  // The callback counts whole-image change reports; the handler set next collects the rectangle
  // lists of partial reports.
  Graphics g(&image, [&] { ++whole; });
  g.SetPartialChangeHandler([&](const std::vector<PixelRect>& rects) { parts.push_back(rects); });
  const auto same = [](const PixelRect& a, const PixelRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
  };
  {
    Graphics::ChangeBatch batch(g);
    g.FillRect(0, 0, 5, 5);
    g.FillRect(5, 5, 5, 5);
    // Inside a batch nothing is reported yet; the one report comes when the batch is destroyed.
    EXPECT_EQ(whole, 0);
  }
  EXPECT_EQ(whole, 1);
  EXPECT_TRUE(parts.empty());
  {
    Graphics::ChangeBatch batch(g);
    g.FillRect(2, 3, 4, 5);
    // A limited batch reports only through the partial handler, with exactly the rectangles given,
    // in order.
    batch.LimitTo({{2, 3, 4, 5}, {10, 10, 1, 1}});
  }
  EXPECT_EQ(whole, 1);
  ASSERT_EQ(parts.size(), 1u);
  ASSERT_EQ(parts[0].size(), 2u);
  EXPECT_TRUE(same(parts[0][0], {2, 3, 4, 5}));
  EXPECT_TRUE(same(parts[0][1], {10, 10, 1, 1}));
  {
    // Nothing drawn: nothing to report. An inner batch cannot limit what
    // the outer one drew.
    Graphics::ChangeBatch batch(g);
    batch.LimitTo({{0, 0, 1, 1}});
  }
  {
    Graphics::ChangeBatch outer(g);
    g.FillRect(10, 0, 5, 5);
    Graphics::ChangeBatch inner(g);
    // The outer batch drew, so the report is a whole one, raising the count to 2, and the inner
    // limit adds no partial report.
    inner.LimitTo({{0, 0, 1, 1}});
  }
  EXPECT_EQ(whole, 2);
  EXPECT_EQ(parts.size(), 1u);
  g.End();
}
