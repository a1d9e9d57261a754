#pragma once

#include <memory>

#include "framework/Control.h"
#include "framework/Graphics.h"
#include "framework/Picture.h"

class QImage;

// A control that draws itself. It keeps a backing image at the screen's
// scale, so code may draw through Graphics() at any time, not only while
// painting; Paint is raised on Refresh, on a resize and when shown.
class Canvas : public Control {
 public:
  explicit Canvas(::Window& window);
  ~Canvas() override;

  ::Graphics& Graphics();
  // Device pixels per point of the backing image (1 or 2).
  double BackingScale() const;

  // Drawn behind the Paint event's drawing at (0, 0), unscaled.
  PicturePtr Backdrop;

  Event<void(::Graphics& g)> Paint;

  void Refresh() override;
  void Invalidate() override;
  void SetBounds(int left, int top, int width, int height) override;

  // Tests draw at a fixed scale; 0 follows the screen again.
  static void SetBackingScaleForTests(double scale);

  // The backing image, for tests and the framework.
  const QImage& BackingImage();

  // Called by the widget.
  void PaintNow();

 private:
  void EnsureBacking();
  std::unique_ptr<QImage> backing_;
  std::unique_ptr<::Graphics> graphics_;
  bool needsPaintEvent_ = true;
};
