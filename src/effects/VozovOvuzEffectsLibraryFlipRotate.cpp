// Flip and rotate.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "effects/PixelBlend.h"
#include "effects/VozovOvuzEffectsLibrary.h"
#include "effects/VozovOvuzUtilityLibrary.h"
#include "framework/Graphics.h"
#include "framework/Numbers.h"
#include "framework/RGBSurface.h"

namespace VozovOvuzEffectsLibrary {

namespace {

using PixelBlend::kWhite;
using PixelBlend::MaskAlpha;
using PixelBlend::Over;

constexpr double kDegreesPerRadian = 57.29578;

// The opacity with which each pixel of p is drawn, from its mask; parts a
// mask of another size does not reach are opaque, as when drawing.
class MaskedReader {
 public:
  explicit MaskedReader(Picture& p) : width_(p.Width()) {
    if (!p.HasMask()) return;
    PicturePtr mask = p.Mask();
    const RGBSurface& m = mask->RGBSurface();
    const int mw = std::min(width_, mask->Width());
    const int mh = std::min(p.Height(), mask->Height());
    alpha_.assign(static_cast<size_t>(width_) * p.Height(), 255);
    for (int y = 0; y < mh; ++y) {
      const uint32_t* row = m.Row(y);
      uint8_t* out = alpha_.data() + static_cast<size_t>(y) * width_;
      for (int x = 0; x < mw; ++x) out[x] = static_cast<uint8_t>(MaskAlpha(row[x]));
    }
  }
  bool Plain() const { return alpha_.empty(); }
  // Row y's opacities, or nil for a picture without a mask.
  const uint8_t* AlphaRow(int y) const {
    return Plain() ? nullptr : alpha_.data() + static_cast<size_t>(y) * width_;
  }

 private:
  int width_;
  std::vector<uint8_t> alpha_;
};

// The colours of p as drawn over a fresh (white) picture.
std::vector<uint32_t> FlattenedCopy(Picture& p, int rows) {
  RGBSurface& s = p.RGBSurface();
  const int w = p.Width();
  std::vector<uint32_t> out(static_cast<size_t>(w) * rows);
  MaskedReader masked(p);
  for (int y = 0; y < rows; ++y) {
    const uint32_t* row = s.Row(y);
    uint32_t* dst = out.data() + static_cast<size_t>(y) * w;
    if (masked.Plain()) {
      std::memcpy(dst, row, sizeof(uint32_t) * w);
    } else {
      const uint8_t* a = masked.AlphaRow(y);
      for (int x = 0; x < w; ++x) dst[x] = Over(row[x], kWhite, a[x]);
    }
  }
  return out;
}

void FlipColumns(Picture& p, int32_t mode, int rows) {
  const int w = p.Width();
  RGBSurface& s = p.RGBSurface();
  switch (mode) {
    case 1: {
      if (!p.HasMask()) {
        for (int y = 0; y < rows; ++y) {
          uint32_t* row = s.Row(y);
          std::reverse(row, row + w);
        }
        return;
      }
      std::vector<uint32_t> copy = FlattenedCopy(p, rows);
      for (int y = 0; y < rows; ++y) {
        uint32_t* row = s.Row(y);
        const uint32_t* src = copy.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) row[x] = src[w - 1 - x];
      }
      return;
    }
    case 2: {
      MaskedReader masked(p);
      for (int y = 0; y < rows; ++y) {
        uint32_t* row = s.Row(y);
        const uint8_t* a = masked.AlphaRow(y);
        // Every source column lies left of its destination, so none is read
        // after it was written.
        for (int x = ToInt32(w / 2.0); x < w; ++x) {
          const int from = w - 1 - x;
          row[x] = a ? Over(row[from], row[x], a[from]) : row[from];
        }
      }
      return;
    }
    case 3: {
      std::vector<uint32_t> copy = FlattenedCopy(p, rows);
      for (int y = 0; y < rows; ++y) {
        uint32_t* src = copy.data() + static_cast<size_t>(y) * w;
        std::reverse(src, src + w);
        PixelBlend::HalfRow(src, s.Row(y), w);
      }
      return;
    }
    default:
      return;
  }
}

void FlipRows(Picture& p, int32_t mode) {
  const int w = p.Width();
  const int h = p.Height();
  RGBSurface& s = p.RGBSurface();
  switch (mode) {
    case 1: {
      if (!p.HasMask()) {
        for (int y = 0; y < h / 2; ++y) {
          uint32_t* top = s.Row(y);
          std::swap_ranges(top, top + w, s.Row(h - 1 - y));
        }
        return;
      }
      std::vector<uint32_t> copy = FlattenedCopy(p, h);
      for (int y = 0; y < h; ++y) {
        std::memcpy(s.Row(y), copy.data() + static_cast<size_t>(h - 1 - y) * w,
                    sizeof(uint32_t) * w);
      }
      return;
    }
    case 2: {
      MaskedReader masked(p);
      for (int y = ToInt32(h / 2.0); y < h; ++y) {
        const int from = h - 1 - y;
        uint32_t* row = s.Row(y);
        const uint32_t* src = s.Row(from);
        const uint8_t* a = masked.AlphaRow(from);
        for (int x = 0; x < w; ++x) row[x] = a ? Over(src[x], row[x], a[x]) : src[x];
      }
      return;
    }
    case 3: {
      std::vector<uint32_t> copy = FlattenedCopy(p, h);
      for (int y = 0; y < h; ++y) {
        PixelBlend::HalfRow(copy.data() + static_cast<size_t>(h - 1 - y) * w, s.Row(y), w);
      }
      return;
    }
    default:
      return;
  }
}

// Quarter turns in square tiles, so reads and writes both stay in cache.
constexpr int kTile = 32;

PicturePtr QuarterTurn(Picture& src, bool clockwise) {
  const int w = src.Width();
  const int h = src.Height();
  PicturePtr result = Picture::MakeUnfilled(h, w);
  if (!result) return nullptr;
  const RGBSurface& in = src.RGBSurface();
  RGBSurface& out = result->RGBSurface();
  std::vector<uint32_t*> outRows(w);
  for (int x = 0; x < w; ++x) outRows[x] = out.Row(x);
  for (int ty = 0; ty < h; ty += kTile) {
    const int yEnd = std::min(h, ty + kTile);
    for (int tx = 0; tx < w; tx += kTile) {
      const int xEnd = std::min(w, tx + kTile);
      for (int y = ty; y < yEnd; ++y) {
        const uint32_t* row = in.Row(y);
        if (clockwise) {
          // (x, y) goes to column H - 1 - y of row x.
          const int column = h - 1 - y;
          for (int x = tx; x < xEnd; ++x) outRows[x][column] = row[x];
        } else {
          // (x, y) goes to column y of row W - 1 - x.
          for (int x = tx; x < xEnd; ++x) outRows[w - 1 - x][y] = row[x];
        }
      }
    }
  }
  return result;
}

// Forward mapping: the result point of source offset (dx, dy) from the
// source centre, as offsets from the result centre, turned clockwise.
struct ForwardMap {
  double s, c;
  int cx, cy, dcx, dcy;
};

// Positions in the turned picture lie within a few times its size, far inside
// the Int32 range, so the whole-number rule is a plain cut toward zero.
inline int Whole(double v) {
  return static_cast<int>(v);
}

// Hands every source pixel to stamp with the place the turn maps it to, at
// scale times the result's size.
template <class Stamp>
void MapForward(Picture& source, const ForwardMap& map, double scale, Stamp stamp) {
  const RGBSurface& in = source.RGBSurface();
  const int w = source.Width();
  const int h = source.Height();
  for (int y = 0; y < h; ++y) {
    const int dy = y - map.cy;
    const double bx = map.s * dy + map.dcx;
    const double by = map.c * dy + map.dcy;
    const uint32_t* row = in.Row(y);
    for (int x = 0; x < w; ++x) {
      const int dx = x - map.cx;
      stamp(Whole(scale * (bx + map.c * dx)), Whole(scale * (by - map.s * dx)), row[x]);
    }
  }
}

void FillAll(Picture& p, Color colour) {
  const uint32_t value = RGBSurface::Pack(colour.red, colour.green, colour.blue);
  RGBSurface& s = p.RGBSurface();
  for (int y = 0; y < p.Height(); ++y) std::fill_n(s.Row(y), p.Width(), value);
}

}  // namespace

void Flip(const PicturePtr& p, int32_t horizontal, int32_t vertical) {
  if (!p || (horizontal == 0 && vertical == 0)) return;
  const int h = p->Height();
  // The vertical mirror-half rewrites every row from the middle down, so the
  // horizontal pass need only treat the rows above it (never more than H).
  const int rows = vertical == 2 ? std::min(h, ToInt32(h / 2.0 + 2)) : h;
  FlipColumns(*p, horizontal, rows);
  FlipRows(*p, vertical);
}

PicturePtr Rotate(const PicturePtr& p, double degrees, Color background) {
  return Rotate(p, degrees, background, 1);
}

PicturePtr Rotate(const PicturePtr& p, double degrees, Color background, int32_t method) {
  if (!p) return nullptr;
  double a = degrees;
  if (a < 0) a += 360;
  if (a == 0 || a == 360) return p;

  if (a == 90 || a == 270) return QuarterTurn(*p, a == 90);
  if (a == 180) {
    PicturePtr result = VozovOvuzUtilityLibrary::CopyPicture(p);
    Flip(result, 1, 1);
    return result;
  }

  PicturePtr source = p;
  if (method == 1) {
    source = Picture::Make(2 * p->Width(), 2 * p->Height());
    if (!source) return nullptr;
    source->Graphics().DrawPicture(p, 0, 0, source->Width(), source->Height(), 0, 0, p->Width(),
                                   p->Height());
  }
  const int w = source->Width();
  const int h = source->Height();
  const double rad = a / kDegreesPerRadian;
  int32_t rw;
  int32_t rh;
  if (w == 1) {
    rw = ToInt32(std::fabs(std::sin(rad) * h));
    rh = ToInt32(std::fabs(std::cos(rad) * h));
  } else if (h == 1) {
    rw = ToInt32(std::fabs(std::cos(rad) * w));
    rh = ToInt32(std::fabs(std::sin(rad) * w));
  } else {
    const int hw = w / 2;
    const int hh = h / 2;
    const double r = std::sqrt(static_cast<double>(hw) * hw + static_cast<double>(hh) * hh);
    const double alpha = std::atan(static_cast<double>(hh) / hw);
    rw = ToInt32(
        2 * r * std::max(std::fabs(std::cos(rad + alpha)), std::fabs(std::cos(alpha - rad))) + 2);
    rh = ToInt32(
        2 * r * std::max(std::fabs(std::sin(rad + alpha)), std::fabs(std::sin(alpha - rad))) + 2);
  }
  const bool whiteBackground =
      background.red == 255 && background.green == 255 && background.blue == 255;
  // Methods 1, 2 and 4 draw over the new picture's white; otherwise every
  // pixel is written.
  const bool covered =
      method == 0 || method == 3 || (method >= 1 && method <= 4 && !whiteBackground);
  PicturePtr result = covered ? Picture::MakeUnfilled(rw, rh) : Picture::Make(rw, rh);
  if (!result) return nullptr;

  const uint32_t fill = RGBSurface::Pack(background.red, background.green, background.blue);
  const double theta = (360 - a) / kDegreesPerRadian;
  const ForwardMap map{std::sin(theta), std::cos(theta), w / 2, h / 2, rw / 2, rh / 2};

  switch (method) {
    case 4: {
      if (!whiteBackground) FillAll(*result, background);
      result->Graphics().DrawPictureRotated(source.get(), map.dcx, map.dcy, rad);
      return result;
    }
    case 1:
    case 2: {
      if (!whiteBackground) FillAll(*result, background);
      RGBSurface& out = result->RGBSurface();
      std::vector<uint32_t*> rows(rh);
      for (int y = 0; y < rh; ++y) rows[y] = out.Row(y);
      MapForward(*source, map, 1, [&](int X, int Y, uint32_t pixel) {
        // The second row below and any point off the result are dropped.
        if (X < 0 || X >= rw) return;
        if (Y >= 0 && Y < rh) rows[Y][X] = pixel;
        if (Y + 1 >= 0 && Y + 1 < rh) rows[Y + 1][X] = pixel;
      });
      if (method == 2) return result;
      PicturePtr half = Picture::MakeUnfilled(rw / 2, rh / 2);
      if (!half) return nullptr;
      half->Graphics().DrawPicture(result, 0, 0, half->Width(), half->Height(), 0, 0, rw, rh);
      return half;
    }
    case 3: {
      const RGBSurface& in = source->RGBSurface();
      RGBSurface& out = result->RGBSurface();
      std::vector<const uint32_t*> sourceRows(h);
      for (int y = 0; y < h; ++y) sourceRows[y] = in.Row(y);
      std::vector<double> q(rw);
      for (int j = 0; j < rw; ++j) q[j] = static_cast<double>(j - map.dcx) * (j - map.dcx);
      for (int i = 0; i < rh; ++i) {
        const int ry = map.dcy - i;
        uint32_t* row = out.Row(i);
        for (int j = 0; j < rw; ++j) {
          const double d = std::sqrt(static_cast<double>(ry) * ry + q[j]);
          const double phi = std::atan2(static_cast<double>(ry), j - map.dcx) - theta;
          const int sx = Whole(d * std::cos(phi) + map.cx);
          const int sy = Whole(map.cy - d * std::sin(phi));
          row[j] = (sx >= 0 && sx < w && sy >= 0 && sy < h) ? sourceRows[sy][sx] : fill;
        }
      }
      return result;
    }
    case 0: {
      PicturePtr buffer = Picture::MakeUnfilled(2 * rw, 2 * rh);
      if (!buffer) return nullptr;
      FillAll(*buffer, background);
      const int bw = buffer->Width();
      const int bh = buffer->Height();
      RGBSurface& out = buffer->RGBSurface();
      std::vector<uint32_t*> rows(bh);
      for (int y = 0; y < bh; ++y) rows[y] = out.Row(y);
      MapForward(*source, map, 2, [&](int X, int Y, uint32_t pixel) {
        // A 3 × 2 stamp closes the gaps of the forward map; its parts off
        // the buffer are dropped.
        for (int yy = std::max(0, Y - 1); yy <= std::min(bh - 1, Y); ++yy) {
          for (int xx = std::max(0, X - 1); xx <= std::min(bw - 1, X + 1); ++xx) {
            rows[yy][xx] = pixel;
          }
        }
      });
      result->Graphics().DrawPicture(buffer, 0, 0, rw, rh, 0, 0, bw, bh);
      return result;
    }
    default:
      return result;
  }
}

}  // namespace VozovOvuzEffectsLibrary
