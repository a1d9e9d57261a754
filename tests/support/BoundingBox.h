#pragma once

#include <QPoint>
#include <QRect>
#include <algorithm>

// The box around the inked pixels of a picture; empty when there are none.
struct Box {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive
  bool Empty() const { return right < left; }
  double CentreX() const { return (left + right + 1) / 2.0; }
  double CentreY() const { return (top + bottom + 1) / 2.0; }
  QRect Rect() const { return Empty() ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom)); }
};

// The box around the pixels (x, y) of a width × height picture for which
// inked(x, y) holds.
template <class Inked>
Box BoundingBox(int width, int height, Inked inked) {
  Box b{width, height, -1, -1};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!inked(x, y)) continue;
      b.left = std::min(b.left, x);
      b.top = std::min(b.top, y);
      b.right = std::max(b.right, x);
      b.bottom = std::max(b.bottom, y);
    }
  }
  if (b.right < 0) return Box{};
  return b;
}
