// Blur by stamping half-transparent shifted copies.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "effects/PixelBlend.h"
#include "effects/VozovOvuzEffectsLibrary.h"
#include "framework/Graphics.h"
#include "framework/Numbers.h"
#include "framework/RGBSurface.h"

namespace VozovOvuzEffectsLibrary {

namespace {

std::vector<uint32_t*> RowsOf(Picture& p) {
  RGBSurface& s = p.RGBSurface();
  std::vector<uint32_t*> rows(p.Height());
  for (int y = 0; y < p.Height(); ++y) rows[y] = s.Row(y);
  return rows;
}

// One stamp: b blended half and half with its own copy shifted by (dx, dy).
// Rows are visited so that each shifted source row is read before it is
// written; a shift along the row goes through a copy of that row. The strip
// the shift leaves uncovered keeps its colours; nothing wraps.
void Stamp(const std::vector<uint32_t*>& rows, std::vector<uint32_t>& rowCopy, int w, int h, int dx,
           int dy) {
  const int x0 = std::max(0, dx);
  const int x1 = std::min(w, w + dx);
  const int y0 = std::max(0, dy);
  const int y1 = std::min(h, h + dy);
  if (x0 >= x1 || y0 >= y1) return;
  auto blendRow = [&](int y) {
    const uint32_t* src = rows[y - dy];
    if (dy == 0) {
      std::memcpy(rowCopy.data(), src, sizeof(uint32_t) * w);
      src = rowCopy.data();
    }
    PixelBlend::HalfRow(src + x0 - dx, rows[y] + x0, x1 - x0);
  };
  if (dy > 0) {
    for (int y = y1 - 1; y >= y0; --y) blendRow(y);
  } else {
    for (int y = y0; y < y1; ++y) blendRow(y);
  }
}

// Steps n = steps .. 1 of four stamps each. When beforeLast is given, it gets
// the picture as it was before the final stamp (the stamp copy's content).
// Returns whether any stamp was made.
bool StampSteps(Picture& b, int32_t steps, int32_t axis, std::vector<uint32_t>* beforeLast) {
  const int w = b.Width();
  const int h = b.Height();
  // Shifts of the whole picture or more change nothing, so a radius beyond
  // the picture gives the same as the largest useful one.
  steps = std::min(steps, std::max(w, h));
  if (steps < 1) return false;
  const std::vector<uint32_t*> rows = RowsOf(b);
  std::vector<uint32_t> rowCopy(w);
  for (int n = steps; n >= 1; --n) {
    const int offsets[4][2] = {{-n, -n}, {-n, n}, {n, n}, {n, -n}};
    const int straight[4][2] = {{-n, 0}, {n, 0}, {0, -n}, {0, n}};
    for (int k = 0; k < 4; ++k) {
      const int* d = axis == 0 ? offsets[k] : straight[k];
      if (beforeLast && n == 1 && k == 3) {
        beforeLast->resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
          std::memcpy(beforeLast->data() + static_cast<size_t>(y) * w, rows[y],
                      sizeof(uint32_t) * w);
        }
      }
      Stamp(rows, rowCopy, w, h, d[0], d[1]);
    }
  }
  return true;
}

// src blended half and half over b with its top-left corner at (ox, oy).
void HalfBlendInto(Picture& b, Picture& src, int ox, int oy) {
  const int x0 = std::max(0, ox);
  const int x1 = std::min(b.Width(), ox + src.Width());
  const int y0 = std::max(0, oy);
  const int y1 = std::min(b.Height(), oy + src.Height());
  if (x0 >= x1 || y0 >= y1) return;
  RGBSurface& out = b.RGBSurface();
  const RGBSurface& in = src.RGBSurface();
  for (int y = y0; y < y1; ++y)
    PixelBlend::HalfRow(in.Row(y - oy) + x0 - ox, out.Row(y) + x0, x1 - x0);
}

// The sharp source, over a fresh picture, blended back over the blur.
void SoftenWithSource(Picture& b, const PicturePtr& source, int v) {
  PicturePtr stamp = Picture::Make(source->Width(), source->Height());
  if (!stamp) return;
  stamp->Graphics().DrawPicture(source, 0, 0);
  HalfBlendInto(b, *stamp, v, v);
}

int32_t Steps(double radius) {
  return ToInt32(std::fabs(radius));
}

}  // namespace

PicturePtr Blur(const PicturePtr& picture, double radius, int32_t mode) {
  return Blur(picture, radius, mode, 0, false, false);
}

PicturePtr Blur(const PicturePtr& picture, double radius, int32_t mode, int32_t axis, bool soften) {
  return Blur(picture, radius, mode, axis, soften, false);
}

PicturePtr Blur(const PicturePtr& picture, double radius, int32_t mode, int32_t axis, bool soften,
                bool grow) {
  if (radius == 0) return picture;
  if (!picture) return nullptr;
  const int w = picture->Width();
  const int h = picture->Height();
  const int64_t v = grow ? ToInt32(3.3 * radius) : 0;
  const int64_t bw64 = w + 2 * v;
  const int64_t bh64 = h + 2 * v;
  constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
  if (bw64 < 1 || bh64 < 1 || bw64 > kLargest || bh64 > kLargest) return nullptr;
  const int bw = static_cast<int>(bw64);
  const int bh = static_cast<int>(bh64);
  const int margin = static_cast<int>(v);

  PicturePtr b = Picture::Make(bw, bh);
  if (!b) return nullptr;
  b->Graphics().DrawPicture(picture, margin, margin);

  if (!((mode == 1 || mode == 2) && radius > 1)) {
    // Where the source is partly clear, the stamp copy's last content shows
    // through it when softening in place.
    std::vector<uint32_t> beforeLast;
    const bool keepLast = soften && !grow && picture->HasMask();
    const bool stamped = StampSteps(*b, Steps(radius), axis, keepLast ? &beforeLast : nullptr);
    if (soften) {
      if (grow) {
        SoftenWithSource(*b, picture, margin);
      } else {
        PicturePtr stamp = Picture::Make(bw, bh);
        if (!stamp) return b;
        if (stamped && keepLast) {
          RGBSurface& s = stamp->RGBSurface();
          for (int y = 0; y < bh; ++y) {
            std::memcpy(s.Row(y), beforeLast.data() + static_cast<size_t>(y) * bw,
                        sizeof(uint32_t) * bw);
          }
        }
        stamp->Graphics().DrawPicture(picture, 0, 0);
        HalfBlendInto(*b, *stamp, 0, 0);
      }
    }
    return b;
  }

  // Reduced: stamp a smaller copy with fewer steps, then scale it back.
  const double a = radius * 0.4;
  const int32_t s = ToInt32(radius - std::round(a));
  if (mode == 2 && radius > 5) {
    b = Resize(b, 25.0);
    b = Blur(b, s * 0.5, 0, axis, false);
    b = Resize(b, 200.0);
    b = Blur(b, std::max(radius * 0.4, 1.0), 0, axis, false);
    b = Resize(b, bw, bh, kResizeModeExact);
  } else {
    b = Resize(b, 50.0);
    b = Blur(b, s, 0, axis, false);
    b = Resize(b, bw, bh, kResizeModeExact);
    if (mode == 1) b = Blur(b, 1, 0, axis, false);
  }
  if (soften) SoftenWithSource(*b, picture, margin);
  return b;
}

}  // namespace VozovOvuzEffectsLibrary
