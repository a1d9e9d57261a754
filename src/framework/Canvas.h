#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/Control.h"
#include "framework/Graphics.h"
#include "framework/Picture.h"

class PixelMemory;
class QImage;

// A control that draws itself. It keeps a backing image at the screen's
// scale, so code may draw through Graphics() at any time, not only while
// painting; Paint is raised on Refresh, on a resize and when shown.
//
// An opaque canvas paints every pixel of itself: its image has no alpha,
// the screen copies it instead of blending it, and nothing under it is
// painted first. Each paint starts from black.
class Canvas : public Control {
 public:
  explicit Canvas(::Window& window);
  ~Canvas() override;

  ::Graphics& Graphics();
  // Device pixels per point of the backing image (1 or 2).
  double BackingScale() const;

  bool Opaque() const { return opaque_; }
  void SetOpaque(bool opaque);
  // The part of the canvas inside its window's content area, in device
  // pixels of the backing image: what is drawn elsewhere is never seen.
  PixelRect VisibleArea() const;

  // Drawn behind the Paint event's drawing at (0, 0), unscaled.
  PicturePtr Backdrop;

  Event<void(::Graphics& g)> Paint;

  void Refresh() override;
  void Invalidate() override;
  void SetBounds(int left, int top, int width, int height) override;

  // Makes the backing's memory large enough for the canvas at width x
  // height points, and touches all of it now: growing to that size later
  // then neither allocates nor faults on new pages. What the canvas holds
  // stays. Memory already that large is kept as it is.
  void ReserveBacking(int width, int height);
  // The same a piece at a time, for a caller that must not hold its thread
  // long: each call touches at most `budget` bytes of the new memory and
  // takes them off; the call after the last of them, with budget left,
  // copies the image in and takes off what it copied. True once the memory
  // is the canvas's; call again until then.
  bool ReserveBacking(int width, int height, size_t& budget);
  // Device pixels the backing's memory holds.
  size_t BackingCapacity() const;

  // Tests draw at a fixed scale; 0 follows the screen again.
  static void SetBackingScaleForTests(double scale);

  // The backing image, for tests and the framework.
  const QImage& BackingImage();

  // Called by the widget.
  void PaintNow();

 private:
  void EnsureBacking();
  // The image's memory, kept when the canvas shrinks: a canvas that grows
  // and shrinks again (the board during a turn) is not made anew each time.
  // Shared with every copy of an image made on it, which may outlive it.
  std::shared_ptr<PixelMemory> storage_;
  // Memory being reserved, and how many of its pixels are touched so far.
  std::shared_ptr<PixelMemory> reserved_;
  size_t reservedTouched_ = 0;
  static void ReleaseStorage(void* holder);
  // The backing image of that size on storage_, its drawing context bound
  // to it.
  void BindBacking(int w, int h, double scale);
  std::unique_ptr<QImage> backing_;
  std::unique_ptr<::Graphics> graphics_;
  bool needsPaintEvent_ = true;
  bool painting_ = false;  // inside PaintNow
  bool opaque_ = false;
};
