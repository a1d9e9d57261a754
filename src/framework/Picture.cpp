/*
 * Holds an RGB32 picture as a QImage, backed by the framework's PixelMemory at large sizes,
 * together with an optional mask picture and cached derived images. Drawing goes through a
 * Graphics made on first use and given a callback that calls Touch. The accessors that read or
 * hand out pixels first end any drawing. Composite merges image and mask into premultiplied ARGB
 * and rebuilds only when its recorded generations stop matching. CompositeRuns derives from it,
 * row by row, the runs of opaque and partly clear pixels and the windows used to copy and blend
 * them, cached by the composite's build count.
 */
#include "framework/Picture.h"

#include <QImage>
#include <algorithm>

#include "framework/Graphics.h"
#include "framework/RGBSurface.h"
#include "framework/internal/PixelMemory.h"

namespace {

// 72 dpi, so a text size in points is that many pixels on a picture.
constexpr int kDotsPerMeter72 = 2835;
constexpr int64_t kMaxPixels = int64_t{1} << 28;
constexpr int kMaxSide = 1 << 15;
// From this size on a picture's pixels are the framework's own memory,
// which it lays out for a quick first touch (PixelMemory).
constexpr int64_t kOwnMemoryFrom = int64_t{1} << 18;

// Each side may be at most 32768 and the area at most 2^28 pixels. The product is taken in int64
// so it cannot overflow.
bool SizeAllowed(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
         int64_t{width} * height <= kMaxPixels;
}

}  // namespace

Picture::Picture(int width, int height) : width_(width), height_(height) {}

Picture::~Picture() = default;

void Picture::ReleaseStorage(void* holder) {
  delete static_cast<std::shared_ptr<PixelMemory>*>(holder);
}

std::unique_ptr<QImage> Picture::ImageOn(const std::shared_ptr<PixelMemory>& storage, int width,
                                         int height) {
  // The image wraps the storage's pixels with a stride of four bytes per pixel. Its cleanup data
  // is a heap-held copy of the shared_ptr, so the memory lives as long as any QImage sharing the
  // buffer; ReleaseStorage deletes that copy.
  auto image = std::make_unique<QImage>(reinterpret_cast<uchar*>(storage->Pixels()), width, height,
                                        static_cast<qsizetype>(width) * 4, QImage::Format_RGB32,
                                        ReleaseStorage, new std::shared_ptr<PixelMemory>(storage));
  if (image->isNull()) return nullptr;
  return image;
}

// Outside debug builds the contents stay unset, so callers must write every pixel or use Make
// instead.
std::shared_ptr<Picture> Picture::MakeUnfilled(int width, int height) {
  if (!SizeAllowed(width, height)) return nullptr;
  std::shared_ptr<PixelMemory> storage;
  std::unique_ptr<QImage> image;
  // Pictures of at least 2^18 pixels, such as 512 by 512, use PixelMemory; smaller ones let QImage
  // allocate.
  if (int64_t{width} * height >= kOwnMemoryFrom) {
    storage = PixelMemory::Allocate(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (!storage) return nullptr;
    image = ImageOn(storage, width, height);
    if (!image) return nullptr;
  } else {
    image = std::make_unique<QImage>(width, height, QImage::Format_RGB32);
    if (image->isNull()) return nullptr;
  }
#ifndef NDEBUG
  // Debug builds fill every pixel with one fixed colour, so pixels never written stand out.
  image->fill(0xFFFF00FFu);
#endif
  image->setDotsPerMeterX(kDotsPerMeter72);
  image->setDotsPerMeterY(kDotsPerMeter72);
  std::shared_ptr<Picture> p(new Picture(width, height));
  p->image_ = std::move(image);
  p->storage_ = std::move(storage);
  return p;
}

std::shared_ptr<Picture> Picture::Make(int width, int height) {
  auto p = MakeUnfilled(width, height);
  if (p) p->image_->fill(0xFFFFFFFFu);  // QImage is not initialised when made
  return p;
}

std::shared_ptr<Picture> Picture::Load(const std::string& path) {
  QImage loaded(QString::fromStdString(path));
  if (loaded.isNull()) return nullptr;
  // The picture is made at the file's size and gets the file's colours with alpha forced to full.
  // Any pixel that is not fully opaque switches on a mask.
  auto p = Make(loaded.width(), loaded.height());
  if (!p) return nullptr;
  QImage argb = loaded.convertToFormat(QImage::Format_ARGB32);
  bool translucent = false;
  for (int y = 0; y < argb.height(); ++y) {
    const auto* src = reinterpret_cast<const uint32_t*>(argb.constScanLine(y));
    auto* dst = reinterpret_cast<uint32_t*>(p->image_->scanLine(y));
    for (int x = 0; x < argb.width(); ++x) {
      dst[x] = src[x] | 0xFF000000u;
      if ((src[x] >> 24) != 0xFF) translucent = true;
    }
  }
  if (translucent) {
    auto mask = p->Mask();
    for (int y = 0; y < argb.height(); ++y) {
      const auto* src = reinterpret_cast<const uint32_t*>(argb.constScanLine(y));
      uint32_t* dst = mask->RGBSurface().Row(y);
      for (int x = 0; x < argb.width(); ++x) {
        // The mask stores transparency as grey: alpha 255 gives black, alpha 0 white, and alpha
        // 128 grey 127.
        int grey = 255 - static_cast<int>(src[x] >> 24);
        dst[x] = RGBSurface::Pack(grey, grey, grey);
      }
    }
  }
  return p;
}

::Graphics& Picture::Graphics() {
  // The callback passed to Graphics calls Touch on this picture.
  if (!graphics_) graphics_ = std::make_unique<::Graphics>(image_.get(), [this] { Touch(); });
  return *graphics_;
}

::RGBSurface& Picture::RGBSurface() {
  // Drawing is ended before raw row access, and the picture counts as touched because the caller
  // may write to it.
  EndDrawing();
  Touch();
  if (!surface_) surface_ = std::make_unique<::RGBSurface>(*this);
  return *surface_;
}

std::shared_ptr<Picture> Picture::Mask() {
  if (!mask_) {
    mask_ = Make(width_, height_);
    // A new mask is black, which Composite reads as fully opaque, so adding a mask changes nothing
    // until it is drawn on. If Make fails, mask_ stays null and null is answered.
    if (mask_) mask_->image_->fill(0xFF000000u);
  }
  return mask_;
}

void Picture::SetMask(std::shared_ptr<Picture> mask) {
  mask_ = std::move(mask);
  Touch();
}

size_t Picture::Room() const {
  return storage_ ? storage_->Size() : 0;
}

bool Picture::Reshape(int width, int height, size_t room) {
  // A picture with a mask is never reshaped, since the mask would no longer fit. A call with the
  // same size succeeds and changes nothing.
  if (!SizeAllowed(width, height) || mask_) return false;
  if (width == width_ && height == height_) return true;
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  // The memory is reused only while no copy of the image shares it: the
  // picture's own reference and its image's.
  const bool own = storage_ && image_ && image_->isDetached() &&
                   image_->constBits() == reinterpret_cast<const uchar*>(storage_->Pixels()) &&
                   storage_.use_count() == 2;
  std::shared_ptr<PixelMemory> storage = own ? storage_ : nullptr;
  if (!storage || storage->Size() < pixels) {
    // New memory holds at least the new pixel count, or more when room asks for it, up to the
    // pixel cap. Example: 100 by 100 with room 0 allocates 10000 pixels.
    const size_t size = std::max(pixels, std::min(room, static_cast<size_t>(kMaxPixels)));
    storage = PixelMemory::Allocate(size);
    if (!storage) return false;
  }
  auto image = ImageOn(storage, width, height);
  if (!image) return false;
#ifndef NDEBUG
  image->fill(0xFFFF00FFu);
#endif
  image->setDotsPerMeterX(kDotsPerMeter72);
  image->setDotsPerMeterY(kDotsPerMeter72);
  // Drawing on the old image ends before that image is replaced, and then every cache tied to the
  // old pixels is dropped.
  EndDrawing();
  image_ = std::move(image);
  storage_ = std::move(storage);
  width_ = width;
  height_ = height;
  graphics_.reset();  // made anew on first use, in a new picture's state
  composite_.reset();
  // An empty rowStart marks the run cache stale for CompositeRuns.
  runs_.rowStart.clear();
  Touch();
  return true;
}

void Picture::EndDrawing() {
  if (graphics_) graphics_->End();
}

QImage& Picture::Image() {
  EndDrawing();
  Touch();
  return *image_;
}

// Unlike Image, this does not Touch, so the cached images stay valid.
const QImage& Picture::ImageForReading() {
  EndDrawing();
  return *image_;
}

const QImage& Picture::Composite() {
  EndDrawing();
  if (!mask_) return *image_;
  mask_->EndDrawing();
  // The cache is reused only when neither picture changed and the mask is the same object.
  if (composite_ && compositeGeneration_ == generation_ && compositeMask_ == mask_.get() &&
      compositeMaskGeneration_ == mask_->generation_) {
    return *composite_;
  }
  if (!composite_) {
    composite_ = std::make_unique<QImage>(width_, height_, QImage::Format_ARGB32_Premultiplied);
    composite_->setDotsPerMeterX(kDotsPerMeter72);
    composite_->setDotsPerMeterY(kDotsPerMeter72);
  }
  const QImage& m = *mask_->image_;
  for (int y = 0; y < height_; ++y) {
    const auto* src = reinterpret_cast<const uint32_t*>(image_->constScanLine(y));
    auto* dst = reinterpret_cast<uint32_t*>(composite_->scanLine(y));
    const uint32_t* mrow =
        y < m.height() ? reinterpret_cast<const uint32_t*>(m.constScanLine(y)) : nullptr;
    for (int x = 0; x < width_; ++x) {
      uint32_t a = 255;
      if (mrow && x < m.width()) {
        uint32_t mp = mrow[x];
        // Mask brightness becomes transparency: a white mask pixel gives alpha 0 and a black one
        // 255. Rows or columns beyond a smaller mask stay opaque.
        a = 255 - (RGBSurface::R(mp) + RGBSurface::G(mp) + RGBSurface::B(mp)) / 3;
      }
      uint32_t p = src[x];
      // Colours are premultiplied with rounding: red 200 at alpha 128 gives (200*128+127)/255 =
      // 100.
      uint32_t r = (RGBSurface::R(p) * a + 127) / 255;
      uint32_t g = (RGBSurface::G(p) * a + 127) / 255;
      uint32_t b = (RGBSurface::B(p) * a + 127) / 255;
      dst[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  compositeGeneration_ = generation_;
  compositeMask_ = mask_.get();
  compositeMaskGeneration_ = mask_->generation_;
  // The build count lets CompositeRuns tell a rebuilt composite from a reused one.
  ++compositeBuilds_;
  return *composite_;
}

Picture::Row Picture::SimpleRow(const Run* first, const Run* last, int width) {
  // At most a partly clear run, an opaque one, a partly clear one, in
  // this order.
  const Run none{0, 0, false};
  Run left = none, middle = none, right = none;
  int stage = 0;
  for (const Run* run = first; run != last; ++run) {
    if (run->opaque && stage == 0) {
      middle = *run;
      stage = 1;
    } else if (!run->opaque && stage == 0 && left.length == 0) {
      left = *run;
    } else if (!run->opaque && stage == 1 && right.length == 0) {
      right = *run;
      stage = 2;
    } else {
      // Any run out of that order, such as a second opaque run or a partly clear run after the
      // right one, marks the row as not simple.
      return Row{false, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0};
    }
  }
  Row row{true, 0, 0, middle.x, middle.length, 0, 0, 0, -1, 0, 0};
  // Partly clear edges are blended in four-pixel windows: the left windows start at their run's
  // start, and the right ones end at their run's end. Example: a right run at x 10 of length 5
  // takes 2 windows starting at 7.
  const auto windows = [](int length) { return (length + 3) / 4; };
  if (left.length) {
    row.leftStart = left.x;
    row.leftWindows = windows(left.length);
  }
  if (right.length) {
    row.rightWindows = windows(right.length);
    row.rightStart = right.x + right.length - 4 * row.rightWindows;
  }
  const int leftEnd = row.leftStart + 4 * row.leftWindows;
  // The windows must stay inside the row and must not reach into the other edge's run; otherwise
  // the row falls back to not simple.
  const bool fits = (!left.length || leftEnd <= width) && (!right.length || row.rightStart >= 0) &&
                    (!left.length || !right.length ||
                     (leftEnd <= right.x && row.rightStart >= left.x + left.length));
  // The opaque run is copied four pixels at a time, the last window
  // aligned to its end.
  if (!fits || (middle.length > 0 && middle.length < 4))
    return Row{false, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0};
  return row;
}

const Picture::Runs& Picture::CompositeRuns() {
  const QImage& c = Composite();
  // Composite answers the image itself when there is no mask, so this comparison tells whether
  // alpha is read at all.
  const bool masked = &c != image_.get();
  // The cached runs are reused while the composite has not been rebuilt and the mask state
  // matches.
  if (!runs_.rowStart.empty() && runsBuild_ == compositeBuilds_ && runsMasked_ == masked) {
    return runs_;
  }
  runs_.runs.clear();
  runs_.rowStart.assign(1, 0);
  runs_.rows.clear();
  runs_.wideWindows.clear();
  for (int y = 0; y < height_; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(c.constScanLine(y));
    int x = 0;
    while (x < width_) {
      // Without a mask every pixel counts as opaque, so each row becomes one opaque run.
      const uint32_t a = masked ? row[x] >> 24 : 255;
      if (a == 0) {
        ++x;
        continue;
      }
      const bool opaque = a == 255;
      int end = x + 1;
      while (end < width_) {
        const uint32_t b = masked ? row[end] >> 24 : 255;
        // A run ends at a clear pixel or where opacity switches between full and partial, so
        // alphas 100 and 200 stay in one partly clear run.
        if (b == 0 || (b == 255) != opaque) break;
        ++end;
      }
      runs_.runs.push_back({x, end - x, opaque});
      x = end;
    }
    const size_t first = runs_.rowStart.back();
    // rowStart holds height+1 offsets, so row y's runs lie from runs[rowStart[y]] up to
    // runs[rowStart[y+1]].
    runs_.rowStart.push_back(static_cast<uint32_t>(runs_.runs.size()));
    runs_.rows.push_back(
        SimpleRow(runs_.runs.data() + first, runs_.runs.data() + runs_.runs.size(), width_));
    // Eight-pixel windows over the row's extent, then what is left short
    // of the row's end blended four, two and one at a time. Blending leaves
    // opaque and clear pixels exactly as copying or skipping would, so a
    // window may reach over them, never over a partly clear pixel twice.
    Row& shape = runs_.rows.back();
    const size_t start = runs_.wideWindows.size();
    shape.wideFirst = static_cast<int32_t>(start);
    // A row with no visible pixel gets no windows.
    if (first == runs_.runs.size()) {
      shape.wideCount = 0;
      continue;
    }
    // A picture narrower than eight pixels marks -1 for every row, saying wide windows are not
    // used at all.
    if (width_ < 8) {
      shape.wideFirst = -1;
      shape.wideCount = -1;
      continue;
    }
    const int from = runs_.runs[first].x;
    const int to = runs_.runs.back().x + runs_.runs.back().length;
    int at = from;
    // Windows advance by eight from the first run's start while a full window still fits. Example:
    // width 20 with runs from 3 to 20 gives windows at 3 and 11 and a tail at 19 of length 1.
    for (; at < to && at + 8 <= width_; at += 8) runs_.wideWindows.push_back(at);
    shape.wideCount = static_cast<int32_t>(runs_.wideWindows.size() - start);
    if (at < to) {
      shape.wideTail = at;
      shape.wideTailLength = to - at;
    }
  }
  // Recording the build and the mask state lets the next call reuse these runs.
  runsBuild_ = compositeBuilds_;
  runsMasked_ = masked;
  return runs_;
}
