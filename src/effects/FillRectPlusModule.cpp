#include "effects/FillRectPlusModule.h"

#include "framework/Graphics.h"

namespace FillRectPlusModule {

std::unique_ptr<FillShape> DrawO;

void FillRectPlusSetup(Color colour, double opacity) {
  if (!DrawO) DrawO = std::make_unique<FillShape>();
  DrawO->FillColor = colour;
  DrawO->Fill = opacity * 100;
}

void FillRectPlus(Graphics* g, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!g || !DrawO || width < 1 || height < 1) return;
  // Source-over at the opacity; an opacity above 100 % is simply opaque.
  g->FillRectTranslucent(x, y, width, height, DrawO->FillColor, DrawO->Fill / 100);
}

}  // namespace FillRectPlusModule
