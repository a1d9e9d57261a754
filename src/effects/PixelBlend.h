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

// src over dst at opacity alpha (0-255): each channel
// (s × alpha + d × (255 − alpha) + 127) / 255, so equal colours stay exactly
// what they are. Red and blue share one word and green (with the opaque
// alpha byte) another; no lane overflows 16 bits, and (x + 1 + (x >> 8)) >> 8
// is x / 255 for every x up to 65534.
inline uint32_t Over(uint32_t src, uint32_t dst, int alpha) {
  const uint32_t a = static_cast<uint32_t>(alpha);
  const uint32_t inv = 255 - a;
  uint32_t rb = (src & 0xFF00FFu) * a + (dst & 0xFF00FFu) * inv + 0x7F007Fu;
  uint32_t ag = ((src >> 8) & 0xFF00FFu) * a + ((dst >> 8) & 0xFF00FFu) * inv + 0x7F007Fu;
  rb = ((rb + 0x10001u + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  ag = ((ag + 0x10001u + ((ag >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  return 0xFF000000u | rb | (ag << 8);
}

// A mask of the grey 127 lets a picture through at this opacity: about half.
constexpr int kHalfGrey = 127;
constexpr int kHalfAlpha = 255 - kHalfGrey;

inline uint32_t Half(uint32_t src, uint32_t dst) {
  return Over(src, dst, kHalfAlpha);
}

// dst[i] = Half(src[i], dst[i]) for n pixels, channel by channel on bytes so
// the loop runs on 16-bit vector lanes. src and dst must not overlap.
void HalfRow(const uint32_t* __restrict src, uint32_t* __restrict dst, int n);

inline int Clamp255(int v) {
  return std::clamp(v, 0, 255);
}

inline uint32_t PackClamped(int r, int g, int b) {
  return RGBSurface::Pack(Clamp255(r), Clamp255(g), Clamp255(b));
}

}  // namespace PixelBlend
