#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Array2D.h"

// The geometry of the drawn board: the centre of every cell in the board
// picture, the picture's size and the board's four corners, straight or
// turned by any angle (degrees, clockwise on screen) about the board's
// centre. Sizes and positions are device pixels.
class XYgrid {
 public:
  virtual ~XYgrid() = default;

  Array2D<double> Xpoint;  // (column, row)
  Array2D<double> Ypoint;
  int32_t Width = 0;  // of the board picture
  int32_t Height = 0;
  int32_t SourceWidth = 0;  // of the straight board
  int32_t SourceHeight = 0;
  // Corners 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left of the
  // straight board; a turn moves them.
  std::array<double, 4> Xedge{};
  std::array<double, 4> Yedge{};
  double Rotation = 0;

  virtual void SetDimensions(int32_t lastColumn, int32_t lastRow, int32_t width, int32_t height,
                             bool resetPositions);
  virtual int32_t GetUboundHoriz() const;
  virtual int32_t GetUboundVert() const;
  virtual std::string GetState() const;
  virtual void SetState(const std::string& state);
  virtual void ResetPositions();
  virtual void Rotate(double degrees);
  virtual void ResetEdges();
  // The corners shifted by (dx, dy) as a polygon point list: element 0
  // unused, then x1, y1, ... x4, y4.
  virtual std::vector<int32_t> GetEdgePoints(int32_t dx, int32_t dy) const;
};
