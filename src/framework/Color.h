#pragma once

#include <cstdint>

// An RGB colour of 8 bits a component. Components given outside 0-255 are
// clamped. Alpha 0 means opaque, 255 fully clear.
struct Color {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t alpha = 0;

  constexpr Color() = default;
  static Color RGB(int r, int g, int b, int a = 0);
  // Hue, saturation and value each as a fraction 0-1; a hue of 1 is red again.
  static Color HSV(double hue, double saturation, double value);
  // From &hRRGGBB.
  static Color FromHex(uint32_t rgb);

  // Hue as a fraction 0-1 (0 for greys), saturation and value 0-1.
  double Hue() const;
  double Saturation() const;
  double Value() const;

  uint32_t ToArgb() const;  // 0xAARRGGBB with AA = 255 - alpha

  friend bool operator==(const Color&, const Color&) = default;
};
