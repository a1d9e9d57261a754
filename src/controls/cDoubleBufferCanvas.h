#pragma once

#include "framework/Canvas.h"
#include "framework/Event.h"

// A canvas whose whole painting runs through Redraw, so its owner can have
// it paint into any drawing context (a picture for a snapshot) as well as
// the screen. It keeps no picture of its own.
class cDoubleBufferCanvas : public Canvas {
 public:
  explicit cDoubleBufferCanvas(::Window& window);
  ~cDoubleBufferCanvas() override;

  // The owner paints the whole control into g: the screen's context, or
  // the one handed to Redraw (its origin is the control's top-left corner).
  Event<void(::Graphics& g)> Paint;

  // Paints the control into g; null is the control's own context.
  virtual void Redraw(::Graphics* g);

 protected:
  virtual void Event_Paint(::Graphics& g);
};
