#include "effects/VozovOvuzUtilityLibrary.h"

#include "framework/Graphics.h"
#include "framework/Numbers.h"

namespace VozovOvuzUtilityLibrary {

PicturePtr CopyPicture(const PicturePtr& source) {
  if (!source) return nullptr;
  PicturePtr result = Picture::Make(source->Width(), source->Height());
  if (!result) return nullptr;
  result->Graphics().DrawPicture(source, 0, 0);
  return result;
}

PicturePtr ScaleDeep(const PicturePtr& source, double factor) {
  if (!source) return nullptr;
  const int w = source->Width();
  const int h = source->Height();
  const int rw = ToInt32(factor * w);
  const int rh = ToInt32(factor * h);
  PicturePtr result = Picture::Make(rw, rh);
  if (!result) return nullptr;
  PicturePtr sourceMask = source->Mask();
  PicturePtr resultMask = result->Mask();
  if (!sourceMask || !resultMask) return nullptr;
  resultMask->Graphics().DrawPicture(sourceMask, 0, 0, rw, rh, 0, 0, w, h);

  // The colours are drawn with the source made opaque for a moment, so those
  // under its clear parts reach the copy unblended; its mask comes back after.
  PicturePtr saved = Picture::Make(w, h);
  if (!saved) return nullptr;
  saved->Graphics().DrawPicture(sourceMask, 0, 0);
  Graphics& mg = sourceMask->Graphics();
  const Color noted = mg.ForeColor;
  mg.ForeColor = Color::RGB(0, 0, 0);
  mg.FillRect(0, 0, w, h);
  mg.ForeColor = noted;

  result->Graphics().DrawPicture(source, 0, 0, rw, rh, 0, 0, w, h);

  sourceMask->Graphics().DrawPicture(saved, 0, 0);
  return result;
}

PicturePtr CopyPictureDeep(const PicturePtr& source) { return ScaleDeep(source, 1); }

}  // namespace VozovOvuzUtilityLibrary
