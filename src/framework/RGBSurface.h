#pragma once

#include <array>
#include <cstdint>

#include "framework/Color.h"

class Picture;

// Direct pixel access to a picture. Pixels are 0xAARRGGBB words with an
// opaque alpha byte; Row gives the inner loops a pointer to one row.
class RGBSurface {
 public:
  explicit RGBSurface(Picture& owner) : owner_(owner) {}

  int Width() const;
  int Height() const;

  // Out-of-range reads give black; out-of-range writes are dropped.
  Color Pixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);

  // One table applied to the red, green and blue of every pixel; entries
  // outside 0-255 are clamped.
  void Transform(const std::array<int, 256>& table);

  uint32_t* Row(int y);
  const uint32_t* Row(int y) const;
  static constexpr uint32_t Pack(int r, int g, int b) {
    return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
  }
  static constexpr int R(uint32_t p) { return (p >> 16) & 0xFF; }
  static constexpr int G(uint32_t p) { return (p >> 8) & 0xFF; }
  static constexpr int B(uint32_t p) { return p & 0xFF; }

 private:
  Picture& owner_;
};
