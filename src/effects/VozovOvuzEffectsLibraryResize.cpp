// Resize and resampling.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "effects/VozovOvuzEffectsLibrary.h"
#include "framework/Dialogs.h"
#include "framework/Graphics.h"
#include "framework/Numbers.h"
#include "framework/RGBSurface.h"

namespace VozovOvuzEffectsLibrary {

namespace {

// One smoothed scaled draw of all of p onto all of a new picture.
PicturePtr ScaledDraw(const PicturePtr& p, int w, int h) {
  PicturePtr result = Picture::Make(w, h);
  if (!result) return nullptr;
  result->Graphics().DrawPicture(p, 0, 0, w, h, 0, 0, p->Width(), p->Height());
  return result;
}

// ScalePicture's sample offset and the distance to the second sample, by the
// ratio of the result side to the source side.
struct SampleSpacing {
  double offset;
  double distance;
};

SampleSpacing SpacingFor(double ratio) {
  if (ratio > 0.5) return {0.45, 0.5};
  if (ratio < 0.5) return {0.75, 2};
  return {0, 1};
}

// Each channel summed and divided by 4, cut toward zero. Red and blue share
// one word, green (and the opaque alpha byte) another: a sum of four
// channels needs 10 bits, so the lanes never meet.
inline uint32_t MeanOfFour(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  const uint32_t rb = (a & 0xFF00FFu) + (b & 0xFF00FFu) + (c & 0xFF00FFu) + (d & 0xFF00FFu);
  const uint32_t ag = ((a >> 8) & 0xFF00FFu) + ((b >> 8) & 0xFF00FFu) + ((c >> 8) & 0xFF00FFu) +
                      ((d >> 8) & 0xFF00FFu);
  return 0xFF000000u | ((rb >> 2) & 0xFF00FFu) | (((ag >> 2) & 0xFF00FFu) << 8);
}

int SampleIndex(double position, int size) {
  return std::clamp(ToInt32(position), 0, size - 1);
}

}  // namespace

PicturePtr Resize(const PicturePtr& p, double percent) {
  return Resize(p, percent, 0, false);
}

PicturePtr Resize(const PicturePtr& p, double percent, int32_t method, bool inPlace) {
  if (!p || percent == 100) return p;
  const int w = p->Width();
  const int h = p->Height();
  const double f = percent / 100;
  const double nw = f * w;
  const double nh = f * h;
  const int32_t rw = ToInt32(nw);
  const int32_t rh = ToInt32(nh);
  // No picture can be smaller than one pixel.
  if (rw < 1 || rh < 1) return p;
  if (inPlace && percent < 100) inPlace = false;

  if (method == 2) {
    PicturePtr scaled = ScalePicture(p, rw, rh);
    if (!scaled) return inPlace ? p : nullptr;
    if (!inPlace) return scaled;
    p->Graphics().DrawPicture(scaled, (w - scaled->Width()) / 2, (h - scaled->Height()) / 2);
    return p;
  }
  if (method == 1) method = f < 0.11 ? 4 : f < 0.5 ? 3 : 0;

  if (inPlace) {
    // The middle of the enlarged picture, in p's own frame.
    PicturePtr framed = Picture::Make(w, h);
    if (!framed) return p;
    framed->Graphics().DrawPicture(p, ToInt32(w - nw) / 2, ToInt32(h - nh) / 2, rw, rh, 0, 0, w, h);
    return framed;
  }

  PicturePtr result = Picture::Make(rw, rh);
  if (!result) return p;
  switch (method) {
    case 3: {
      // Each result row is one whole source row, stretched or squeezed across.
      const double ry = static_cast<double>(h) / rh;
      Graphics& g = result->Graphics();
      for (int i = 0; i < rh; ++i) g.DrawPicture(p, 0, i, rw, 1, 0, ToInt32(ry * i), w, 1);
      break;
    }
    case 4: {
      const double rx = static_cast<double>(w) / rw;
      const double ry = static_cast<double>(h) / rh;
      std::vector<int> column(rw);
      for (int j = 0; j < rw; ++j) column[j] = std::min(w - 1, ToInt32(rx * j));
      const RGBSurface& in = p->RGBSurface();
      RGBSurface& out = result->RGBSurface();
      for (int i = 0; i < rh; ++i) {
        const uint32_t* src = in.Row(std::min(h - 1, ToInt32(ry * i)));
        uint32_t* dst = out.Row(i);
        for (int j = 0; j < rw; ++j) dst[j] = src[column[j]];
      }
      break;
    }
    default:
      result->Graphics().DrawPicture(p, 0, 0, rw, rh, 0, 0, w, h);
      break;
  }
  return result;
}

PicturePtr Resize(const PicturePtr& p, int32_t width, int32_t height, int32_t mode) {
  if (!p) return nullptr;
  const int sw = p->Width();
  const int sh = p->Height();
  int32_t w = 0;
  int32_t h = 0;
  switch (mode) {
    case kResizeModeExact:
      w = width;
      h = height;
      break;
    case kResizeModePercent:
      w = ToInt32(sw * (width / 100.0));
      h = ToInt32(sh * (height / 100.0));
      break;
    case kResizeModeFit:
      // Nothing fits a box without pixels (and the passes below would never
      // settle on a negative side).
      if (width < 1 || height < 1) return p;
      w = sw;
      h = sh;
      while (width < w || height < h) {
        const double factor =
            width < w ? static_cast<double>(width) / w : static_cast<double>(height) / h;
        w = ToInt32(w * factor);
        h = ToInt32(h * factor);
      }
      break;
    case kResizeModeRestrictToPercent:
      Beep();
      MsgBox("kResizeModeRestrictToPercent not implemented.");
      return nullptr;
    default:
      break;
  }
  if (w == 0 && h == 0) return p;
  PicturePtr result = ScaledDraw(p, w, h);
  return result ? result : p;
}

PicturePtr ScalePicture(const PicturePtr& p, int32_t width, int32_t height) {
  if (!p) return nullptr;
  PicturePtr result = Picture::MakeUnfilled(width, height);
  if (!result) return nullptr;
  const int w = p->Width();
  const int h = p->Height();
  const SampleSpacing across = SpacingFor(static_cast<double>(width) / w);
  const SampleSpacing down = SpacingFor(static_cast<double>(height) / h);

  // Sample columns once per result column; a sample past the last column or
  // row (strong enlargements) takes the edge.
  const double stepX = static_cast<double>(w) / width;
  std::vector<int> x0(width);
  std::vector<int> x1(width);
  for (int j = 0; j < width; ++j) {
    const double x = stepX * j - across.offset;
    x0[j] = SampleIndex(x, w);
    x1[j] = SampleIndex(x + across.distance, w);
  }
  const double stepY = static_cast<double>(h) / height;
  const RGBSurface& in = p->RGBSurface();
  RGBSurface& out = result->RGBSurface();
  for (int i = 0; i < height; ++i) {
    const double y = stepY * i - down.offset;
    const uint32_t* top = in.Row(SampleIndex(y, h));
    const uint32_t* bottom = in.Row(SampleIndex(y + down.distance, h));
    uint32_t* dst = out.Row(i);
    for (int j = 0; j < width; ++j) {
      dst[j] = MeanOfFour(top[x0[j]], top[x1[j]], bottom[x0[j]], bottom[x1[j]]);
    }
  }
  return result;
}

}  // namespace VozovOvuzEffectsLibrary
