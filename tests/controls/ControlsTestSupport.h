#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "effects/RetinaSupport.h"
#include "framework/Application.h"
#include "framework/Canvas.h"
#include "framework/Color.h"
#include "framework/Control.h"
#include "framework/Picture.h"
#include "framework/RGBSurface.h"
#include "framework/Window.h"
#include "support/BoundingBox.h"

// A window at a fixed backing scale, and the framework's side of a
// control's input: the events the widgets raise on a Control.
class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseScale(1);
    // A desaturated orange, so the focus ring's own saturation shows.
    SetHighlightColorForTests(Color::RGB(200, 150, 100));
  }
  void TearDown() override {
    Canvas::SetBackingScaleForTests(0);
    RetinaSupport::lastRetinaMultiple = 0;
    SetHighlightColorForTests(std::nullopt);
  }

  // The backing scale of every canvas; forgets the sticky scale too.
  void UseScale(int scale) {
    Canvas::SetBackingScaleForTests(scale);
    RetinaSupport::lastRetinaMultiple = 0;
  }

  static bool Down(Control& c, int x, int y) { return c.MouseDown(x, y); }
  static void Drag(Control& c, int x, int y) { c.MouseDrag(x, y); }
  static void Up(Control& c, int x, int y) { c.MouseUp(x, y); }
  static bool Key(Control& c, const std::string& key) { return c.KeyDown(key); }
  static void Focus(Control& c, bool on) {
    if (on) {
      c.GotFocus();
    } else {
      c.LostFocus();
    }
  }

  // Repaints a canvas as the window would and answers its backing image
  // (device pixels). Windows stay unshown: the offscreen screen paints
  // shown windows only when it gets round to it.
  static QImage Painted(Canvas& c) {
    c.Invalidate();
    c.PaintNow();
    return c.BackingImage();
  }

  Window window;
};

inline Color PixelOf(const PicturePtr& p, int x, int y) {
  return p->RGBSurface().Pixel(x, y);
}

inline Color MaskOf(const PicturePtr& p, int x, int y) {
  return p->Mask()->RGBSurface().Pixel(x, y);
}

inline Color RgbOf(QRgb pixel) {
  return Color::RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

// Nearly equal colours (antialiased edges, gradients rounded differently).
inline bool Near(Color a, Color b, int tolerance = 2) {
  return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
         std::abs(a.blue - b.blue) <= tolerance;
}

inline std::string Hex(Color c) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", c.red, c.green, c.blue);
  return text;
}

// The box around the pixels of a picture whose colour passes a test.
template <class Test>
Box BoxOf(const PicturePtr& p, Test test) {
  return BoundingBox(p->Width(), p->Height(), [&](int x, int y) { return test(PixelOf(p, x, y)); });
}
