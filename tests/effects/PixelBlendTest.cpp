/*
 * Checks PixelBlend's per-pixel helpers against arithmetic done in the test itself. Over is
 * compared with the rounded alpha blend for every pair of channel values at eight alphas.
 * MaskAlpha is checked against fixed greys, and HalfRow against Half pixel by pixel at many row
 * lengths.
 */
#include <gtest/gtest.h>

#include <vector>

#include "effects/PixelBlend.h"

TEST(PixelBlend, OverIsTheRoundedBlendOfEveryChannelPair) {
  for (int alpha : {0, 1, 64, 127, 128, 200, 254, 255}) {
    for (int s = 0; s < 256; ++s) {
      for (int d = 0; d < 256; ++d) {
        // For s = 255, d = 0, alpha = 128: (32640 + 127) / 255 = 128, the +127 rounding to nearest
        // instead of down.
        const int expected = (s * alpha + d * (255 - alpha) + 127) / 255;
        // Each channel meets a different partner, so lanes cannot hide each other's faults.
        const uint32_t src = RGBSurface::Pack(s, 255 - s, s);
        const uint32_t dst = RGBSurface::Pack(d, d, 255 - d);
        const uint32_t out = PixelBlend::Over(src, dst, alpha);
        ASSERT_EQ(RGBSurface::R(out), expected) << s << " " << d << " " << alpha;
        ASSERT_EQ(RGBSurface::G(out), ((255 - s) * alpha + d * (255 - alpha) + 127) / 255);
        ASSERT_EQ(RGBSurface::B(out), (s * alpha + (255 - d) * (255 - alpha) + 127) / 255);
        // The top byte of every result is 0xFF whatever the inputs.
        ASSERT_EQ(out >> 24, 0xFFu);
      }
    }
  }
  EXPECT_EQ(PixelBlend::Half(RGBSurface::Pack(200, 10, 0), RGBSurface::Pack(200, 10, 0)),
            RGBSurface::Pack(200, 10, 0));
}

TEST(PixelBlend, MaskAlphaIsOpaqueForBlackAndClearForWhite) {
  EXPECT_EQ(PixelBlend::MaskAlpha(RGBSurface::Pack(0, 0, 0)), 255);
  EXPECT_EQ(PixelBlend::MaskAlpha(RGBSurface::Pack(255, 255, 255)), 0);
  // Each result is 255 minus the grey level; (10, 20, 31) counts as grey 20, giving 235.
  EXPECT_EQ(PixelBlend::MaskAlpha(RGBSurface::Pack(127, 127, 127)), 128);
  EXPECT_EQ(PixelBlend::MaskAlpha(RGBSurface::Pack(10, 20, 31)), 235);
}

TEST(PixelBlend, HalfRowBlendsEveryPixelLikeHalfAtAnyLength) {
  std::vector<uint32_t> src(70);
  std::vector<uint32_t> dst(70);
  for (size_t i = 0; i < src.size(); ++i) {
    src[i] = RGBSurface::Pack(i * 37 % 256, i * 11 % 256, 255 - i * 3 % 256);
    dst[i] = RGBSurface::Pack(i * 91 % 256, 255 - i * 7 % 256, i * 53 % 256);
  }
  for (int n : {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 63, 70}) {
    std::vector<uint32_t> out = dst;
    PixelBlend::HalfRow(src.data(), out.data(), n);
    for (int i = 0; i < 70; ++i) {
      // Pixels at index n and beyond must keep dst's values, so HalfRow writes nothing past n, and
      // n = 0 writes nothing.
      ASSERT_EQ(out[i], i < n ? PixelBlend::Half(src[i], dst[i]) : dst[i]) << n << " at " << i;
    }
  }
}
