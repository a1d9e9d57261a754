#pragma once

#include "framework/Picture.h"

// Copies of pictures, so a caller can change a copy without its source.
namespace VozovOvuzUtilityLibrary {

// What the source shows, flattened: a new picture with no mask; where the
// source is clear, a fresh picture's white shows. Nil for a nil source.
PicturePtr CopyPicture(const PicturePtr& source);

// A deep copy scaled by factor: colours and mask are carried separately,
// so colours under clear parts survive and the copy keeps the source's
// transparency. Nil for a nil source or a side that comes out below 1.
// A source without a mask has one (opaque) afterwards.
PicturePtr ScaleDeep(const PicturePtr& source, double factor);

// ScaleDeep at factor 1.
PicturePtr CopyPictureDeep(const PicturePtr& source);

}  // namespace VozovOvuzUtilityLibrary
