/*
 * Builds small test pictures and reads them back through their RGB surface, with each colour
 * written as a 0xRRGGBB word. FromPixels and Pixels both walk row by row, so a vector built for
 * one compares directly with the output of the other. Writing sets the top byte to 0xFF, and
 * reading strips it, so comparisons only ever see colour.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/Color.h"
#include "framework/Graphics.h"
#include "framework/Picture.h"
#include "framework/RGBSurface.h"

// Small pictures written and read as 0xRRGGBB words, row by row.
namespace EffectsTest {

// No range check is made, so a channel above 255 spills into the next one. For example, Rgb(1, 2,
// 3) is 0x010203.
inline uint32_t Rgb(int r, int g, int b) {
  return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}
inline uint32_t Grey(int v) {
  return Rgb(v, v, v);
}
inline int Red(uint32_t c) {
  return (c >> 16) & 0xFF;
}
inline int Green(uint32_t c) {
  return (c >> 8) & 0xFF;
}
inline int Blue(uint32_t c) {
  return c & 0xFF;
}
inline Color ToColor(uint32_t c) {
  return Color::RGB(Red(c), Green(c), Blue(c));
}

inline PicturePtr FromPixels(int w, int h, const std::vector<uint32_t>& pixels) {
  PicturePtr p = Picture::Make(w, h);
  RGBSurface& s = p->RGBSurface();
  // pixels needs at least w * h entries, and row y starts at index y * w. The 0xFF top byte makes
  // every pixel opaque.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.Row(y)[x] = 0xFF000000u | pixels[y * w + x];
  return p;
}

inline PicturePtr Filled(int w, int h, uint32_t colour) {
  return FromPixels(w, h, std::vector<uint32_t>(w * h, colour));
}

// Every pixel its own colour, so misplaced pixels show.
inline PicturePtr Distinct(int w, int h) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels.push_back(Rgb(x * 7 % 256, y * 11 % 256, (x + y) % 256));
  return FromPixels(w, h, pixels);
}

inline uint32_t At(const PicturePtr& p, int x, int y) {
  // Masking with 0xFFFFFF drops the top byte, so a result compares with words built by Rgb.
  return p->RGBSurface().Row(y)[x] & 0xFFFFFFu;
}

inline std::vector<uint32_t> Pixels(const PicturePtr& p) {
  std::vector<uint32_t> out;
  for (int y = 0; y < p->Height(); ++y)
    for (int x = 0; x < p->Width(); ++x) out.push_back(At(p, x, y));
  return out;
}

// Channels within tol of each other, for results that pass through the
// platform's blending or smoothing.
inline ::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tol) {
  // The tolerance is inclusive on each channel, so 218 against 217 with a tolerance of 1 passes.
  if (std::abs(Red(actual) - Red(expected)) <= tol &&
      std::abs(Green(actual) - Green(expected)) <= tol &&
      std::abs(Blue(actual) - Blue(expected)) <= tol) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << std::hex << "got " << actual << ", expected " << expected << " ±" << std::dec << tol;
}

}  // namespace EffectsTest
