/*
 * Builds 8-bit colours from integer components, a packed hex value or HSV fractions, and reads
 * hue, saturation and value back from them. Every input is clamped or wrapped rather than
 * rejected, so any number, NaN included, gives a valid colour. ToArgb packs the colour for output,
 * turning the opaque-at-0 alpha into a conventional alpha byte.
 */
#include "framework/Color.h"

#include <algorithm>
#include <cmath>

namespace {

// Out-of-range values are pinned rather than wrapped: 300 gives 255, -5 gives 0.
uint8_t Clamp8(int v) {
  return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// Rounds to the nearest step: 0.5 becomes lround(127.5), which is 128.
uint8_t Unit8(double v) {
  if (!(v > 0.0)) return 0;  // also NaN
  if (v >= 1.0) return 255;
  return static_cast<uint8_t>(std::lround(v * 255.0));
}

}  // namespace

Color Color::RGB(int r, int g, int b, int a) {
  Color c;
  c.red = Clamp8(r);
  c.green = Clamp8(g);
  c.blue = Clamp8(b);
  c.alpha = Clamp8(a);
  return c;
}

Color Color::FromHex(uint32_t rgb) {
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

Color Color::HSV(double hue, double saturation, double value) {
  if (!std::isfinite(hue)) hue = 0.0;
  // Wraps any hue into 0-1: 1.25 becomes 0.25, and -0.25 becomes 0.75.
  hue = hue - std::floor(hue);
  saturation = std::clamp(std::isfinite(saturation) ? saturation : 0.0, 0.0, 1.0);
  value = std::clamp(std::isfinite(value) ? value : 0.0, 0.0, 1.0);
  double h6 = hue * 6.0;
  // The % 6 matters when rounding makes the wrapped hue exactly 1.0 (as for -1e-20): h6 is then 6,
  // which lands in sector 0, red.
  int sector = static_cast<int>(h6) % 6;
  double f = h6 - std::floor(h6);
  double p = value * (1.0 - saturation);
  double q = value * (1.0 - saturation * f);
  double t = value * (1.0 - saturation * (1.0 - f));
  double r = 0, g = 0, b = 0;
  switch (sector) {
    case 0:
      r = value, g = t, b = p;
      break;
    case 1:
      r = q, g = value, b = p;
      break;
    case 2:
      r = p, g = value, b = t;
      break;
    case 3:
      r = p, g = q, b = value;
      break;
    case 4:
      r = t, g = p, b = value;
      break;
    default:
      r = value, g = p, b = q;
      break;
  }
  // Alpha stays 0, so HSV colours are always opaque.
  Color c;
  c.red = Unit8(r);
  c.green = Unit8(g);
  c.blue = Unit8(b);
  return c;
}

double Color::Hue() const {
  int mx = std::max({red, green, blue});
  int mn = std::min({red, green, blue});
  if (mx == mn) return 0.0;
  double d = mx - mn;
  double h;
  if (mx == red) {
    h = (green - blue) / d;
    // Red is largest but blue beats green, for example (255, 0, 128): h is -128/255, which becomes
    // about 5.5, a hue of about 0.92.
    if (h < 0) h += 6.0;
  } else if (mx == green) {
    h = (blue - red) / d + 2.0;
  } else {
    h = (red - green) / d + 4.0;
  }
  return h / 6.0;
}

double Color::Saturation() const {
  int mx = std::max({red, green, blue});
  int mn = std::min({red, green, blue});
  // Black returns 0 instead of dividing by zero.
  return mx == 0 ? 0.0 : static_cast<double>(mx - mn) / mx;
}

double Color::Value() const {
  return std::max({red, green, blue}) / 255.0;
}

uint32_t Color::ToArgb() const {
  return (uint32_t{255u - alpha} << 24) | (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
}
