#include "effects/VozovOvuzUtilityLibrary.h"

#include "framework/Graphics.h"
#include "framework/Numbers.h"

namespace VozovOvuzUtilityLibrary {

PicturePtr CopyPicture(const PicturePtr& source) {
  if (!source) return nullptr;
  // A picture without a mask covers the whole copy.
  PicturePtr result = source->HasMask() ? Picture::Make(source->Width(), source->Height())
                                        : Picture::MakeUnfilled(source->Width(), source->Height());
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

  // The colours are drawn with the source's mask set aside for a moment, so
  // those under its clear parts reach the copy unblended; the very same mask
  // goes back, untouched.
  source->SetMask(nullptr);
  result->Graphics().DrawPicture(source, 0, 0, rw, rh, 0, 0, w, h);
  source->SetMask(sourceMask);
  return result;
}

PicturePtr CopyPictureDeep(const PicturePtr& source) {
  return ScaleDeep(source, 1);
}

}  // namespace VozovOvuzUtilityLibrary
