/*
 * Reads and writes a picture's pixels as 32-bit words. Every access goes through Row, so drawing
 * in progress is ended first and writes mark the picture as changed.
 */
#include "framework/RGBSurface.h"

#include <QImage>
#include <algorithm>

#include "framework/Picture.h"

int RGBSurface::Width() const {
  return owner_.Width();
}

int RGBSurface::Height() const {
  return owner_.Height();
}

uint32_t* RGBSurface::Row(int y) {
  // Pending drawing must reach the image before its bytes are handed out. Touch then drops the
  // composites that the caller's writes make stale.
  owner_.EndDrawing();
  owner_.Touch();
  return reinterpret_cast<uint32_t*>(owner_.image_->scanLine(y));
}

const uint32_t* RGBSurface::Row(int y) const {
  owner_.EndDrawing();
  return reinterpret_cast<const uint32_t*>(owner_.image_->constScanLine(y));
}

Color RGBSurface::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return Color::RGB(0, 0, 0);
  uint32_t p = Row(y)[x];
  return Color::RGB(R(p), G(p), B(p));
}

void RGBSurface::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
  Row(y)[x] = Pack(c.red, c.green, c.blue);
}

void RGBSurface::Transform(const std::array<int, 256>& table) {
  uint8_t map[256];
  // Clamped once into bytes, so the inner loop only indexes: an entry of 300 gives 255 and -5
  // gives 0. Pack sets alpha opaque again.
  for (int i = 0; i < 256; ++i) map[i] = static_cast<uint8_t>(std::clamp(table[i], 0, 255));
  const int w = Width();
  const int h = Height();
  for (int y = 0; y < h; ++y) {
    uint32_t* row = Row(y);
    for (int x = 0; x < w; ++x) {
      uint32_t p = row[x];
      row[x] = Pack(map[R(p)], map[G(p)], map[B(p)]);
    }
  }
}
