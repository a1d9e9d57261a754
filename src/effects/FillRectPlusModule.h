#pragma once

#include <cstdint>
#include <memory>

#include "framework/Color.h"

class Graphics;

// Rectangles filled with a colour at an opacity, over what is already drawn.
// The colour and opacity are one setting shared by the whole program: set it
// up right before the fills of one drawing.
namespace FillRectPlusModule {

// The shared fill, made by the first setup and kept for the rest of the run.
struct FillShape {
  Color FillColor;
  double Fill = 100;  // opacity in percent
};
extern std::unique_ptr<FillShape> DrawO;

// opacity is 0-1; 0 or less makes the following fills draw nothing.
void FillRectPlusSetup(Color colour, double opacity);

// Fills (x, y, width, height) of g with the set-up colour and opacity. Draws
// nothing for an empty rectangle, a nil g or before any setup; g's own
// colour and state stay as they were.
void FillRectPlus(Graphics* g, int32_t x, int32_t y, int32_t width, int32_t height);
inline void FillRectPlus(Graphics& g, int32_t x, int32_t y, int32_t width, int32_t height) {
  FillRectPlus(&g, x, y, width, height);
}

}  // namespace FillRectPlusModule
