/*
 * Checks that Redraw runs the bound Paint handler once per call, either into a Graphics it is
 * given or, with nullptr, into the canvas's own backing image, and that a zero-sized canvas paints
 * nothing. Make places the canvas at (30, 40) in the test window and binds a paint that counts its
 * calls. That paint fills the whole area blue and draws a yellow 4 × 5 block at (3, 2).
 */
#include <gtest/gtest.h>

#include "controls/ControlsTestSupport.h"
#include "controls/cDoubleBufferCanvas.h"
#include "framework/Graphics.h"

namespace {

class RedrawTest : public ControlsTest {
 protected:
  cDoubleBufferCanvas* Make(int width, int height) {
    auto* c = window.Add<cDoubleBufferCanvas>();
    c->SetBounds(30, 40, width, height);
    c->Paint.Bind([this](Graphics& g) {
      ++paints;
      g.ForeColor = Color::FromHex(0x204080);
      g.FillRect(0, 0, g.Width(), g.Height());
      g.ForeColor = Color::FromHex(0xFFFF00);
      g.FillRect(3, 2, 4, 5);
    });
    c->RaiseOpen();
    return c;
  }
  int paints = 0;
};

}  // namespace

TEST_F(RedrawTest, PaintsIntoAPictureAsOnScreen) {
  auto* c = Make(20, 10);
  QImage shown = Painted(*c);
  EXPECT_GE(paints, 1);
  PicturePtr snapshot = Picture::Make(20, 10);
  int before = paints;
  c->Redraw(&snapshot->Graphics());
  EXPECT_EQ(paints, before + 1);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) {
      // The snapshot must match what was shown on screen pixel for pixel.
      ASSERT_EQ(PixelOf(snapshot, x, y), RgbOf(shown.pixel(x, y))) << x << ", " << y;
    }
  }
  EXPECT_EQ(PixelOf(snapshot, 3, 2), Color::FromHex(0xFFFF00));  // origin at the corner
  EXPECT_EQ(PixelOf(snapshot, 2, 2), Color::FromHex(0x204080));
}

TEST_F(RedrawTest, NullContextIsTheControlsOwnOrNothing) {
  auto* c = Make(20, 10);
  Painted(*c);
  int before = paints;
  c->Redraw(nullptr);
  EXPECT_EQ(paints, before + 1);
  EXPECT_EQ(RgbOf(c->BackingImage().pixel(4, 3)), Color::FromHex(0xFFFF00));

  // A 0 × 0 canvas has nothing to paint into, so Redraw(nullptr) must not reach the handler.
  auto* empty = Make(0, 0);
  before = paints;
  empty->Redraw(nullptr);
  EXPECT_EQ(paints, before);
}
