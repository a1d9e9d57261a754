#include "framework/Canvas.h"

#include <QImage>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <new>

#include "framework/Window.h"
#include "framework/internal/PixelMemory.h"
#include "framework/internal/Widgets.h"

namespace {
double gScaleOverride = 0;
constexpr int kDotsPerMeter72 = 2835;

// Device pixels of a side of that many points, at least one.
int DevicePixels(int points, double scale) {
  return std::max(1, static_cast<int>(std::lround(points * scale)));
}

}  // namespace

void Canvas::ReleaseStorage(void* holder) {
  delete static_cast<std::shared_ptr<PixelMemory>*>(holder);
}

Canvas::Canvas(::Window& window) : Control(window, new CanvasWidget(*this, window.Widget())) {
  widget_->show();
}

Canvas::~Canvas() {
  if (graphics_) graphics_->End();
}

void Canvas::SetBackingScaleForTests(double scale) {
  gScaleOverride = scale;
}

double Canvas::BackingScale() const {
  double scale = gScaleOverride > 0 ? gScaleOverride : widget_->devicePixelRatioF();
  return std::max(1.0, std::round(scale));
}

void Canvas::SetOpaque(bool opaque) {
  if (opaque == opaque_) return;
  opaque_ = opaque;
  widget_->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
  // Made again in the new format.
  if (graphics_) graphics_->End();
  backing_.reset();
  Invalidate();
}

PixelRect Canvas::VisibleArea() const {
  const double scale = BackingScale();
  const int w = std::max(1, static_cast<int>(std::lround(Width() * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(Height() * scale)));
  const ::Window* window = ParentWindow();
  if (!window) return {0, 0, w, h};
  // Window points to the backing's device pixels, rounded outwards.
  const int left = static_cast<int>(std::floor(-Left() * scale));
  const int top = static_cast<int>(std::floor(-Top() * scale));
  const int right = static_cast<int>(std::ceil((window->Width() - Left()) * scale));
  const int bottom = static_cast<int>(std::ceil((window->Height() - Top()) * scale));
  const int x = std::clamp(left, 0, w), y = std::clamp(top, 0, h);
  return {x, y, std::clamp(right, 0, w) - x, std::clamp(bottom, 0, h) - y};
}

void Canvas::EnsureBacking() {
  double scale = BackingScale();
  int w = DevicePixels(Width(), scale);
  int h = DevicePixels(Height(), scale);
  if (backing_ && backing_->width() == w && backing_->height() == h &&
      backing_->devicePixelRatio() == scale) {
    return;
  }
  if (graphics_) graphics_->End();
  backing_.reset();
  const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (!storage_ || storage_->Size() < pixels) {
    storage_.reset();  // the old memory goes first, unless an image still holds it
    storage_ = PixelMemory::Allocate(pixels);
    if (!storage_) throw std::bad_alloc();
  }
  BindBacking(w, h, scale);
  backing_->fill(Qt::transparent);
  needsPaintEvent_ = true;
}

void Canvas::BindBacking(int w, int h, double scale) {
  backing_ = std::make_unique<QImage>(
      reinterpret_cast<uchar*>(storage_->Pixels()), w, h, static_cast<qsizetype>(w) * 4,
      opaque_ ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied, ReleaseStorage,
      new std::shared_ptr<PixelMemory>(storage_));
  backing_->setDotsPerMeterX(kDotsPerMeter72);
  backing_->setDotsPerMeterY(kDotsPerMeter72);
  backing_->setDevicePixelRatio(scale);
  if (graphics_) {
    graphics_->Rebind(backing_.get());
  } else {
    // What a paint draws, that paint shows: asked for again, the screen
    // would copy the whole canvas a second time.
    graphics_ = std::make_unique<::Graphics>(backing_.get(), [this] {
      if (!painting_) widget_->update();
    });
    graphics_->SetPartialChangeHandler([this](const std::vector<PixelRect>& rects) {
      if (painting_) return;
      // Device pixels to the points that hold them, rounded outwards.
      const double scale = BackingScale();
      QRegion region;
      for (const PixelRect& r : rects) {
        const int left = static_cast<int>(std::floor(r.x / scale));
        const int top = static_cast<int>(std::floor(r.y / scale));
        const int right = static_cast<int>(std::ceil((r.x + r.w) / scale));
        const int bottom = static_cast<int>(std::ceil((r.y + r.h) / scale));
        if (right > left && bottom > top) region += QRect(left, top, right - left, bottom - top);
      }
      if (!region.isEmpty()) widget_->update(region);
    });
  }
}

void Canvas::ReserveBacking(int width, int height) {
  size_t all = SIZE_MAX;
  ReserveBacking(width, height, all);
}

bool Canvas::ReserveBacking(int width, int height, size_t& budget) {
  const double scale = BackingScale();
  const int w = DevicePixels(width, scale);
  const int h = DevicePixels(height, scale);
  const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (storage_ && storage_->Size() >= pixels) {
    reserved_.reset();
    return true;
  }
  if (!reserved_ || reserved_->Size() < pixels) {
    reserved_.reset();
    reserved_ = PixelMemory::Allocate(pixels);
    reservedTouched_ = 0;
    if (!reserved_) return true;  // the canvas grows as it did, when it does
  }
  // Written now, so its pages are the process's before anything waits
  // for them.
  const size_t size = reserved_->Size();
  if (reservedTouched_ < size) {
    const size_t n = std::min(size - reservedTouched_, budget / sizeof(uint32_t));
    std::fill_n(reserved_->Pixels() + reservedTouched_, n, 0u);
    reservedTouched_ += n;
    budget -= n * sizeof(uint32_t);
    if (reservedTouched_ < size) return false;
  }
  if (budget == 0) return false;
  std::shared_ptr<PixelMemory> memory = std::move(reserved_);
  reserved_.reset();
  if (!backing_) {
    storage_ = std::move(memory);
    return true;
  }
  // The image moves into the new memory as it is.
  if (graphics_) graphics_->End();
  const int bw = backing_->width(), bh = backing_->height();
  const double bs = backing_->devicePixelRatio();
  const size_t shown = static_cast<size_t>(bw) * static_cast<size_t>(bh);
  std::copy_n(reinterpret_cast<const uint32_t*>(backing_->constBits()), shown, memory->Pixels());
  budget -= std::min(budget, shown * sizeof(uint32_t));
  backing_.reset();
  storage_ = std::move(memory);
  BindBacking(bw, bh, bs);
  return true;
}

size_t Canvas::BackingCapacity() const {
  return storage_ ? storage_->Size() : 0;
}

::Graphics& Canvas::Graphics() {
  EnsureBacking();
  return *graphics_;
}

const QImage& Canvas::BackingImage() {
  EnsureBacking();
  graphics_->End();
  return *backing_;
}

void Canvas::PaintNow() {
  EnsureBacking();
  if (!needsPaintEvent_) return;
  needsPaintEvent_ = false;
  graphics_->End();
  backing_->fill(opaque_ ? Qt::black : Qt::transparent);
  painting_ = true;
  if (Backdrop) graphics_->DrawPicture(Backdrop, 0, 0);
  Paint(*graphics_);
  graphics_->End();
  painting_ = false;
}

void Canvas::Refresh() {
  needsPaintEvent_ = true;
  if (widget_->isVisible()) {
    widget_->repaint();
  } else if (widget_->isVisibleTo(ParentWindow()->Widget())) {
    // Shown in a window that is not on screen (yet): the backing still
    // follows, so drawing code works before the window appears.
    PaintNow();
  }
  // A hidden control paints when it is shown again.
}

void Canvas::SetBounds(int left, int top, int width, int height) {
  Control::SetBounds(left, top, width, height);
  needsPaintEvent_ = true;
}

void Canvas::Invalidate() {
  needsPaintEvent_ = true;
  widget_->update();
}
