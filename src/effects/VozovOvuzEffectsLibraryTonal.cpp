// Tonal adjustments and noise.

#include <algorithm>
#include <array>
#include <cstdint>

#include "effects/PixelBlend.h"
#include "effects/VozovOvuzEffectsLibrary.h"
#include "framework/Keyboard.h"
#include "framework/Numbers.h"
#include "framework/RGBSurface.h"

namespace VozovOvuzEffectsLibrary {

// Noise creates it with seed 0 on first use and reseeds it on every call from the picture's size
// and the amount.
std::unique_ptr<Random> rand;

namespace {

using PixelBlend::PackClamped;

// Each entry computed as a real, clamped to 0..255, then cut to a whole number.
template <typename Formula>
void ApplyChannelTable(const PicturePtr& picture, Formula formula) {
  std::array<int, 256> table;
  for (int i = 0; i < 256; ++i) table[i] = ToInt32(std::clamp(formula(i), 0.0, 255.0));
  // The formula runs just 256 times whatever the picture's size; the surface then maps its values
  // through the table.
  picture->RGBSurface().Transform(table);
}

}  // namespace

void Brightness(const PicturePtr& picture, int32_t amount) {
  if (!picture || amount == 0) return;
  const double add = amount;
  // Example: amount 30 turns 240 into 270, which the table clamps to 255.
  ApplyChannelTable(picture, [add](int i) { return i + add; });
}

void Contrast(const PicturePtr& picture, double amount, int32_t pivot) {
  if (!picture || amount == 0) return;
  const double f = amount / 100;
  const double centre = pivot;
  // Values move away from the pivot by f times their distance to it. With amount 50 and pivot 128,
  // 200 becomes 236 and 100 becomes 86.
  ApplyChannelTable(picture, [f, centre](int i) { return i + f * (i - centre); });
}

void BrightnessSmooth(const PicturePtr& picture, double amount) {
  if (!picture || amount == 0) return;
  const double f = amount / 100;
  if (amount > 0) {
    // Each value rises by the fraction f of its room below 255. With f 0.5, 100 becomes 177.5, cut
    // to 177.
    ApplyChannelTable(picture, [f](int i) { return i + f * (255 - i); });
  } else {
    // Here f is negative, so values shrink toward 0, and amount -100 makes every entry 0.
    ApplyChannelTable(picture, [f](int i) { return i + f * i; });
  }
}

void Saturation(const PicturePtr& picture, int32_t amount) {
  if (!picture || amount == 0) return;
  if (amount == -100) {
    // Greyscale takes a non-const reference, so it gets a local copy of the pointer that it works
    // through.
    PicturePtr same = picture;
    Greyscale(same);
    return;
  }
  const double f = amount / 100.0;
  // The index is channel minus mean plus 255. A channel lies at most 255 from the mean, so 0..510
  // covers every case.
  std::array<int, 511> difference;
  // A channel plus its difference is clamped to 0-255 anyway: a difference
  // beyond ±255 changes nothing but could overflow the sum.
  for (int k = 0; k < 511; ++k) difference[k] = std::clamp(ToInt32((k - 255) * f), -255, 255);

  RGBSurface& surface = picture->RGBSurface();
  const int w = surface.Width();
  const int h = surface.Height();
  for (int y = 0; y < h; ++y) {
    uint32_t* row = surface.Row(y);
    for (int x = 0; x < w; ++x) {
      const int r = RGBSurface::R(row[x]);
      const int g = RGBSurface::G(row[x]);
      const int b = RGBSurface::B(row[x]);
      // Example: r 200, g 100, b 0 give a mean of 100. With amount 50, red gains 50 to reach 250,
      // and blue loses 50 and is clamped to 0.
      const int m = (r + g + b) / 3;
      row[x] = PackClamped(r + difference[r - m + 255], g + difference[g - m + 255],
                           b + difference[b - m + 255]);
    }
  }
}

void Greyscale(PicturePtr& picture) {
  if (!picture) return;
  std::array<uint32_t, 256> grey;
  for (int i = 0; i < 256; ++i) grey[i] = RGBSurface::Pack(i, i, i);

  RGBSurface& surface = picture->RGBSurface();
  const int w = surface.Width();
  const int h = surface.Height();
  for (int y = 0; y < h; ++y) {
    uint32_t* row = surface.Row(y);
    for (int x = 0; x < w; ++x) {
      const uint32_t p = row[x];
      // The sum of three channels is at most 765, so its third always indexes within the table.
      row[x] = grey[(RGBSurface::R(p) + RGBSurface::G(p) + RGBSurface::B(p)) / 3];
    }
  }
}

void Noise(const PicturePtr& picture, int32_t amount, int32_t type) {
  if (!picture || amount == 0) return;
  RGBSurface& surface = picture->RGBSurface();
  const int w = surface.Width();
  const int h = surface.Height();

  if (!rand) rand = std::make_unique<Random>(0);
  // The product wraps as unsigned 32-bit, so a large picture or amount still
  // gives one fixed seed.
  const uint32_t seed =
      static_cast<uint32_t>(w) * static_cast<uint32_t>(h) * static_cast<uint32_t>(amount);
  rand->Seed(static_cast<int64_t>(seed));
  Random& r = *rand;

  const double p = amount / 100.0;
  switch (type) {
    case 0: {
      // The Shift key matters only at amount 100. It then replaces every pixel without drawing the
      // chance number first.
      const bool everyPixel = p == 1 && Keyboard::ShiftKey();
      for (int y = 0; y < h; ++y) {
        uint32_t* row = surface.Row(y);
        for (int x = 0; x < w; ++x) {
          // Otherwise a pixel is replaced only when the drawn number falls below p.
          if (everyPixel || r.Number() < p) {
            const int k = r.InRange(0, 255);
            row[x] = RGBSurface::Pack(k, k, k);
          }
        }
      }
      break;
    }
    case 1:
      for (int y = 0; y < h; ++y) {
        uint32_t* row = surface.Row(y);
        for (int x = 0; x < w; ++x) {
          if (r.Number() < p) {
            const int red = RGBSurface::R(row[x]);
            const int green = RGBSurface::G(row[x]);
            const int blue = RGBSurface::B(row[x]);
            // Each chosen pixel draws its own spread s, and each channel is then drawn within s of
            // its old value.
            const double s = r.Number() * 255;
            const int nr = r.InRange(ToInt32(red - s), ToInt32(red + s));
            const int ng = r.InRange(ToInt32(green - s), ToInt32(green + s));
            const int nb = r.InRange(ToInt32(blue - s), ToInt32(blue + s));
            row[x] = PackClamped(nr, ng, nb);
          }
        }
      }
      break;
    case 2:
      for (int y = 0; y < h; ++y) {
        uint32_t* row = surface.Row(y);
        for (int x = 0; x < w; ++x) {
          if (r.Number() < p) {
            // All three channels shift by the same k, so the pixel only lightens or darkens.
            const int k = r.InRange(-255, 255);
            row[x] = PackClamped(RGBSurface::R(row[x]) + k, RGBSurface::G(row[x]) + k,
                                 RGBSurface::B(row[x]) + k);
          }
        }
      }
      break;
    // An unknown type leaves the picture as it was, though the generator has already been
    // reseeded.
    default:
      break;
  }
}

}  // namespace VozovOvuzEffectsLibrary
