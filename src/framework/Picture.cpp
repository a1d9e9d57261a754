#include "framework/Picture.h"

#include <QImage>

#include "framework/Graphics.h"
#include "framework/RGBSurface.h"

namespace {

// 72 dpi, so a text size in points is that many pixels on a picture.
constexpr int kDotsPerMeter72 = 2835;
constexpr int64_t kMaxPixels = int64_t{1} << 28;
constexpr int kMaxSide = 1 << 15;

}  // namespace

Picture::Picture(int width, int height) : width_(width), height_(height) {}

Picture::~Picture() = default;

std::shared_ptr<Picture> Picture::MakeUnfilled(int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
      int64_t{width} * height > kMaxPixels) {
    return nullptr;
  }
  auto image = std::make_unique<QImage>(width, height, QImage::Format_RGB32);
  if (image->isNull()) return nullptr;
#ifndef NDEBUG
  image->fill(0xFFFF00FFu);
#endif
  image->setDotsPerMeterX(kDotsPerMeter72);
  image->setDotsPerMeterY(kDotsPerMeter72);
  std::shared_ptr<Picture> p(new Picture(width, height));
  p->image_ = std::move(image);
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
        int grey = 255 - static_cast<int>(src[x] >> 24);
        dst[x] = RGBSurface::Pack(grey, grey, grey);
      }
    }
  }
  return p;
}

::Graphics& Picture::Graphics() {
  if (!graphics_) graphics_ = std::make_unique<::Graphics>(image_.get(), [this] { Touch(); });
  return *graphics_;
}

::RGBSurface& Picture::RGBSurface() {
  EndDrawing();
  Touch();
  if (!surface_) surface_ = std::make_unique<::RGBSurface>(*this);
  return *surface_;
}

std::shared_ptr<Picture> Picture::Mask() {
  if (!mask_) {
    mask_ = Make(width_, height_);
    if (mask_) mask_->image_->fill(0xFF000000u);
  }
  return mask_;
}

void Picture::SetMask(std::shared_ptr<Picture> mask) {
  mask_ = std::move(mask);
  Touch();
}

void Picture::EndDrawing() {
  if (graphics_) graphics_->End();
}

QImage& Picture::Image() {
  EndDrawing();
  Touch();
  return *image_;
}

const QImage& Picture::ImageForReading() {
  EndDrawing();
  return *image_;
}

const QImage& Picture::Composite() {
  EndDrawing();
  if (!mask_) return *image_;
  mask_->EndDrawing();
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
        a = 255 - (RGBSurface::R(mp) + RGBSurface::G(mp) + RGBSurface::B(mp)) / 3;
      }
      uint32_t p = src[x];
      uint32_t r = (RGBSurface::R(p) * a + 127) / 255;
      uint32_t g = (RGBSurface::G(p) * a + 127) / 255;
      uint32_t b = (RGBSurface::B(p) * a + 127) / 255;
      dst[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  compositeGeneration_ = generation_;
  compositeMask_ = mask_.get();
  compositeMaskGeneration_ = mask_->generation_;
  return *composite_;
}
