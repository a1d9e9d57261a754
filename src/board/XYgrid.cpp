/*
 * Computes where each board cell's centre and the board's four corners fall in the board picture,
 * straight or turned. SetDimensions sizes the point arrays and either lays out an even grid or
 * only resets the corners. Rotate always starts again from the even grid and moves points and
 * corners about the centre, so successive turns do not add up. GetState packs the angle, bounds,
 * source size and rounded positions into bytes, and SetState reads them back and applies any
 * nonzero stored angle again.
 */
#include "board/XYgrid.h"

#include <algorithm>
#include <cmath>

#include "framework/MemoryBlock.h"
#include "framework/Numbers.h"

namespace {

// Degrees to radians. The stored games and the drawn corners were made
// with this divisor, so it stays as it is rather than 180 / pi.
constexpr double kDegreesPerRadian = 57.29578;

// 8 bytes for the angle as a double, then four 16-bit values at 8, 10, 12 and 14: last column,
// last row, source width and source height.
constexpr size_t kStateHeaderSize = 16;

}  // namespace

void XYgrid::SetDimensions(int32_t lastColumn, int32_t lastRow, int32_t width, int32_t height,
                           bool resetPositions) {
  Xpoint.Redim(lastColumn, lastRow);
  Ypoint.Redim(lastColumn, lastRow);
  SourceWidth = Width = width;
  SourceHeight = Height = height;
  if (resetPositions) {
    ResetPositions();
  } else {
    ResetEdges();
  }
}

int32_t XYgrid::GetUboundHoriz() const {
  return Xpoint.Ubound1();
}

int32_t XYgrid::GetUboundVert() const {
  return Xpoint.Ubound2();
}

void XYgrid::ResetPositions() {
  int32_t lastColumn = GetUboundHoriz();
  int32_t lastRow = GetUboundVert();
  // An upper bound of -1 means no cells, and returning here also avoids dividing by a column or
  // row count of zero.
  if (lastColumn == -1 || lastRow == -1) return;
  Width = SourceWidth;
  Height = SourceHeight;
  // Cells share the source size evenly and each point is a cell centre: 320 pixels over 16 columns
  // gives cw 20 and centres at 10, 30 and so on up to 310.
  double cw = static_cast<double>(SourceWidth) / (lastColumn + 1);
  double ch = static_cast<double>(SourceHeight) / (lastRow + 1);
  // Built by repeated addition, as the stored grids were.
  double y = ch / 2;
  for (int32_t i = 0; i <= lastRow; ++i) {
    double x = cw / 2;
    for (int32_t j = 0; j <= lastColumn; ++j) {
      Xpoint(j, i) = x;
      Ypoint(j, i) = y;
      x += cw;
    }
    y += ch;
  }
  ResetEdges();
}

// Corners run clockwise from the top-left: (0,0), (w,0), (w,h), (0,h).
void XYgrid::ResetEdges() {
  Xedge = {0.0, static_cast<double>(SourceWidth), static_cast<double>(SourceWidth), 0.0};
  Yedge = {0.0, 0.0, static_cast<double>(SourceHeight), static_cast<double>(SourceHeight)};
}

// Only one turn is added or taken away: -90 becomes 270 and 450 becomes 90.
void XYgrid::Rotate(double a) {
  if (a < 0) {
    a += 360;
  } else if (a > 360) {
    a -= 360;
  }
  Rotation = a;
  ResetPositions();
  if (a == 0 || a == 360) return;

  int32_t hw = IntDiv(SourceWidth, 2);
  int32_t hh = IntDiv(SourceHeight, 2);
  // A quarter turn just swaps the picture's sides.
  if (a == 90 || a == 270) {
    Width = SourceHeight;
    Height = SourceWidth;
  } else {
    double theta = a / kDegreesPerRadian;
    // The general box divides by half the width: a board without width is
    // boxed like a one-pixel line.
    if (SourceWidth == 0 || SourceWidth == 1) {
      Width = ToInt32(std::fabs(std::sin(theta) * SourceHeight));
      Height = ToInt32(std::fabs(std::cos(theta) * SourceHeight));
    } else if (SourceHeight == 1) {
      Width = ToInt32(std::fabs(std::cos(theta) * SourceWidth));
      Height = ToInt32(std::fabs(std::sin(theta) * SourceWidth));
    } else {
      // The sum of squares is a 32-bit whole number, wrapping like one.
      int64_t squares = int64_t{hw} * hw + int64_t{hh} * hh;
      double r = std::sqrt(static_cast<double>(static_cast<int32_t>(squares)));
      // r is half the diagonal and phi its angle, and the box is the larger projection of the two
      // diagonals plus 2 pixels; for 200 x 200 at 45 degrees, r is about 141.42 and Height comes
      // to about 284.8 before ToInt32.
      double phi = std::atan(static_cast<double>(hh) / hw);
      Height = ToInt32(
          r * (2 * std::max(std::fabs(std::sin(theta + phi)), std::fabs(std::sin(phi - theta)))) +
          2);
      Width = ToInt32(
          r * (2 * std::max(std::fabs(std::cos(theta + phi)), std::fabs(std::cos(phi - theta)))) +
          2);
    }
  }

  int32_t lastColumn = GetUboundHoriz();
  int32_t lastRow = GetUboundVert();
  if (lastColumn == -1 || lastRow == -1) return;

  // Each point is turned about the source centre (hw, hh) and moved to the picture centre (mw,
  // mh); at 90 degrees on a 320 x 160 board the point (10, 10) goes to (150, 10), so the top-left
  // turns to the top-right.
  double thetaScreen = (360 - a) / kDegreesPerRadian;
  double s = std::sin(thetaScreen);
  double c = std::cos(thetaScreen);
  int32_t mw = IntDiv(Width, 2);
  int32_t mh = IntDiv(Height, 2);
  // The turned points pass through whole numbers, so every stored position ends up rounded to a
  // pixel.
  Array2D<int32_t> newX(lastColumn, lastRow);
  Array2D<int32_t> newY(lastColumn, lastRow);
  for (int32_t i = 0; i <= lastRow; ++i) {
    for (int32_t j = 0; j <= lastColumn; ++j) {
      double x = Xpoint(j, i);
      double y = Ypoint(j, i);
      newX(j, i) = ToInt32(((y - hh) * s + mw) + (x - hw) * c);
      newY(j, i) = ToInt32(((y - hh) * c + mh) - (x - hw) * s);
    }
  }
  for (int32_t i = 0; i <= lastRow; ++i) {
    for (int32_t j = 0; j <= lastColumn; ++j) {
      Xpoint(j, i) = newX(j, i);
      Ypoint(j, i) = newY(j, i);
    }
  }

  // At whole quarter turns the picture is just the straight board turned,
  // and the renderer needs no corners.
  if (ToInt32(a) % 90 != 0) {
    for (size_t k = 0; k < 4; ++k) {
      double xe = Xedge[k];
      double ye = Yedge[k];
      Xedge[k] = ((ye - hh) * s + mw) + (xe - hw) * c;
      Yedge[k] = ((ye - hh) * c + mh) - (xe - hw) * s;
    }
  }
}

// Nine elements, with element 0 left at 0 and the four corners' x and y after it.
std::vector<int32_t> XYgrid::GetEdgePoints(int32_t dx, int32_t dy) const {
  std::vector<int32_t> points(9, 0);
  for (size_t k = 0; k < 4; ++k) {
    points[2 * k + 1] = ToInt32(Xedge[k] + dx);
    points[2 * k + 2] = ToInt32(Yedge[k] + dy);
  }
  return points;
}

std::string XYgrid::GetState() const {
  int32_t lastColumn = GetUboundHoriz();
  int32_t lastRow = GetUboundVert();
  if (lastColumn == -1 || lastRow == -1) return {};
  size_t columns = static_cast<size_t>(lastColumn) + 1;
  size_t rows = static_cast<size_t>(lastRow) + 1;
  // Four bytes per cell after the header: a 16 x 16 grid takes 16 + 1024 = 1040 bytes. Each
  // position is kept as an unsigned 16-bit value.
  MemoryBlock m(kStateHeaderSize + 4 * columns * rows);
  m.SetDoubleValue(0, Rotation);
  m.SetUInt16Value(8, static_cast<uint16_t>(lastColumn));
  m.SetUInt16Value(10, static_cast<uint16_t>(lastRow));
  m.SetUInt16Value(12, static_cast<uint16_t>(SourceWidth));
  m.SetUInt16Value(14, static_cast<uint16_t>(SourceHeight));
  size_t at = kStateHeaderSize;
  for (int32_t i = 0; i <= lastRow; ++i) {
    for (int32_t j = 0; j <= lastColumn; ++j) {
      m.SetUInt16Value(at, static_cast<uint16_t>(ToInt32(Xpoint(j, i))));
      m.SetUInt16Value(at + 2, static_cast<uint16_t>(ToInt32(Ypoint(j, i))));
      at += 4;
    }
  }
  return m.ToString();
}

void XYgrid::SetState(const std::string& state) {
  // A string too short for its header or for the cells it announces is
  // refused whole, so nothing is ever read past its end.
  if (state.size() < kStateHeaderSize) return;
  MemoryBlock m = MemoryBlock::FromString(state);
  double angle = m.DoubleValue(0);
  int32_t lastColumn = m.UInt16Value(8);
  int32_t lastRow = m.UInt16Value(10);
  size_t cells = (static_cast<size_t>(lastColumn) + 1) * (static_cast<size_t>(lastRow) + 1);
  if (state.size() < kStateHeaderSize + 4 * cells) return;

  // Only the corners are reset, since the positions are read from the record next.
  SetDimensions(lastColumn, lastRow, m.UInt16Value(12), m.UInt16Value(14), false);
  size_t at = kStateHeaderSize;
  for (int32_t i = 0; i <= lastRow; ++i) {
    for (int32_t j = 0; j <= lastColumn; ++j) {
      Xpoint(j, i) = m.UInt16Value(at);
      Ypoint(j, i) = m.UInt16Value(at + 2);
      at += 4;
    }
  }
  // Rotate rebuilds the points from the even grid before turning them and the corners.
  if (angle != 0) Rotate(angle);
}
