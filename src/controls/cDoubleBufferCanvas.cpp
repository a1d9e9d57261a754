#include "controls/cDoubleBufferCanvas.h"

cDoubleBufferCanvas::cDoubleBufferCanvas(::Window& window) : Canvas(window) {
  Canvas::Paint.Bind([this](::Graphics& g) { Event_Paint(g); });
}

cDoubleBufferCanvas::~cDoubleBufferCanvas() = default;

void cDoubleBufferCanvas::Event_Paint(::Graphics& g) {
  Redraw(&g);
}

void cDoubleBufferCanvas::Redraw(::Graphics* g) {
  if (!g) {
    // A control without an area has no surface to paint on.
    if (Width() <= 0 || Height() <= 0) return;
    g = &Graphics();
  }
  Paint(*g);
}
