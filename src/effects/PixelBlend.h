#pragma once

#include <algorithm>
#include <cstdint>

#include "framework/RGBSurface.h"

// Per-pixel arithmetic shared by the effects' inner loops, on the 0xFFRRGGBB
// words of RGBSurface rows.
namespace PixelBlend {

constexpr uint32_t kWhite = RGBSurface::Pack(255, 255, 255);

// Opacity 0-255 that a mask pixel gives: black opaque, white clear.
inline int MaskAlpha(uint32_t maskPixel) {
  return 255 - (RGBSurface::R(maskPixel) + RGBSurface::G(maskPixel) + RGBSurface::B(maskPixel)) / 3;
}

// src over dst at opacity alpha (0-255), rounded so that equal colours stay
// exactly what they are.
inline uint32_t Over(uint32_t src, uint32_t dst, int alpha) {
  const int inv = 255 - alpha;
  const int r = (RGBSurface::R(src) * alpha + RGBSurface::R(dst) * inv + 127) / 255;
  const int g = (RGBSurface::G(src) * alpha + RGBSurface::G(dst) * inv + 127) / 255;
  const int b = (RGBSurface::B(src) * alpha + RGBSurface::B(dst) * inv + 127) / 255;
  return RGBSurface::Pack(r, g, b);
}

// A mask of the grey 127 lets a picture through at this opacity: about half.
constexpr int kHalfGrey = 127;
constexpr int kHalfAlpha = 255 - kHalfGrey;

inline uint32_t Half(uint32_t src, uint32_t dst) { return Over(src, dst, kHalfAlpha); }

inline int Clamp255(int v) { return std::clamp(v, 0, 255); }

inline uint32_t PackClamped(int r, int g, int b) {
  return RGBSurface::Pack(Clamp255(r), Clamp255(g), Clamp255(b));
}

}  // namespace PixelBlend
