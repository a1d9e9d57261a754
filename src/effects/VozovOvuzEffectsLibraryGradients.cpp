// Linear and radial gradients.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "effects/VozovOvuzEffectsLibrary.h"
#include "effects/VozovOvuzUtilityLibrary.h"
#include "framework/Graphics.h"
#include "framework/Numbers.h"
#include "framework/RGBSurface.h"

namespace VozovOvuzEffectsLibrary {

namespace {

// s pixels per step between neighbouring colours. Each step starts on its
// first colour and stops one pixel short of the next, so the last colour of
// the list is approached but never reached.
std::vector<uint32_t> ColourRamp(const std::vector<Color>& colours, int64_t s) {
  std::vector<uint32_t> ramp;
  if (colours.size() < 2 || s < 1) return ramp;
  ramp.reserve((colours.size() - 1) * s);
  for (size_t j = 1; j < colours.size(); ++j) {
    const Color& from = colours[j - 1];
    const Color& to = colours[j];
    for (int64_t k = 0; k < s; ++k) {
      const double t = static_cast<double>(k) / static_cast<double>(s);
      const int r = ToInt32(t * to.red + (1 - t) * from.red);
      const int g = ToInt32(t * to.green + (1 - t) * from.green);
      const int b = ToInt32(t * to.blue + (1 - t) * from.blue);
      ramp.push_back(RGBSurface::Pack(r, g, b));
    }
  }
  return ramp;
}

void GradientCircleDirect(Picture& result, const std::vector<Color>& colours, double cx,
                          double cy) {
  const int width = result.Width();
  const int height = result.Height();
  const double x0 = ToInt32(width * (cx / 100));
  const double y0 = ToInt32(height * (cy / 100));
  double radius = 0;
  for (const auto& [px, py] : {std::pair{0, 0}, {width, 0}, {0, height}, {width, height}}) {
    radius = std::max(radius, std::sqrt((px - x0) * (px - x0) + (py - y0) * (py - y0)));
  }
  // Too few colours, or a longer side shorter than the steps, leave the
  // fresh picture as it is.
  if (colours.size() < 2) return;
  const int64_t m = static_cast<int64_t>(colours.size()) - 1;
  const std::vector<uint32_t> ramp = ColourRamp(colours, std::max(width, height) / m);
  if (ramp.empty()) return;
  const double last = static_cast<double>(ramp.size()) - 1;

  std::vector<double> dx2(width);
  for (int x = 0; x < width; ++x) dx2[x] = (x - x0) * (x - x0);
  std::vector<int> index(width);
  RGBSurface& surface = result.RGBSurface();
  for (int y = 0; y < height; ++y) {
    const double dy2 = (y - y0) * (y - y0);
    // d never exceeds radius, so the index lies in 0..last and the plain cut
    // toward zero is the whole-number rule. Indices first, so this loop runs
    // on vector lanes; then the lookups.
    for (int x = 0; x < width; ++x) {
      index[x] = static_cast<int>(last * std::sqrt(dx2[x] + dy2) / radius);
    }
    uint32_t* row = surface.Row(y);
    for (int x = 0; x < width; ++x) row[x] = ramp[index[x]];
  }
}

}  // namespace

PicturePtr GradientWipe(int32_t width, int32_t height, bool vertical,
                        const std::vector<Color>& colours) {
  if (colours.size() < 2 || width == 0 || height == 0) return nullptr;
  PicturePtr result = Picture::Make(width, height);
  if (!result) return nullptr;
  const int64_t m = static_cast<int64_t>(colours.size()) - 1;
  const int64_t s = (vertical ? height : width) / m;
  // A side too short for the colours has no strip to stretch.
  if (s < 1) return result;
  const std::vector<uint32_t> ramp = ColourRamp(colours, s);
  // The ramp is stretched by whole pixels over the side: where the side is
  // not a multiple of the steps, a few of its colours cover two pixels.
  const int64_t length = static_cast<int64_t>(ramp.size());
  RGBSurface& surface = result->RGBSurface();
  if (vertical) {
    for (int y = 0; y < height; ++y) {
      std::fill_n(surface.Row(y), width, ramp[y * length / height]);
    }
  } else {
    uint32_t* first = surface.Row(0);
    for (int x = 0; x < width; ++x) first[x] = ramp[x * length / width];
    for (int y = 1; y < height; ++y) std::copy_n(first, width, surface.Row(y));
  }
  return result;
}

PicturePtr GradientCircle(int32_t width, int32_t height, const std::vector<Color>& colours,
                          double cx, double cy) {
  PicturePtr result = Picture::Make(width, height);
  if (!result) return nullptr;
  const int hw = ToInt32((width + 1.0) / 2);
  const int hh = ToInt32((height + 1.0) / 2);
  Graphics& g = result->Graphics();

  // On a middle line, one half (or quarter) is computed and mirrored; the two
  // halves of an odd side share the middle column or row.
  if (cx == 50 && cy == 50) {
    PicturePtr q = GradientCircle(hw, hh, colours, 100, 100);
    PicturePtr c = VozovOvuzUtilityLibrary::CopyPicture(q);
    if (!q || !c) return result;
    g.DrawPicture(q, 0, 0);
    Flip(q, 1, 0);
    g.DrawPicture(q, width - q->Width(), 0);
    Flip(q, 0, 1);
    g.DrawPicture(q, width - q->Width(), height - q->Height());
    Flip(c, 0, 1);
    g.DrawPicture(c, 0, height - c->Height());
  } else if (cx == 50) {
    PicturePtr half = GradientCircle(hw, height, colours, 100, cy);
    if (!half) return result;
    g.DrawPicture(half, 0, 0);
    Flip(half, 1, 0);
    g.DrawPicture(half, width - half->Width(), 0);
  } else if (cy == 50) {
    PicturePtr half = GradientCircle(width, hh, colours, cx, 100);
    if (!half) return result;
    g.DrawPicture(half, 0, 0);
    Flip(half, 0, 1);
    g.DrawPicture(half, width - half->Width(), height - half->Height());
  } else {
    GradientCircleDirect(*result, colours, cx, cy);
  }
  return result;
}

}  // namespace VozovOvuzEffectsLibrary
