#pragma once

#include "framework/Picture.h"

// The box pictures every small checkbox shares, built once per run: the
// normal look is the art lifted by 25 levels, the pressed look the plain
// art. Null until LoadCheckboxPictures first runs (or while the art is
// missing).
namespace SmallCheckboxSupport {

extern PicturePtr pBoxChecked;
extern PicturePtr pBoxUnchecked;
extern PicturePtr pBoxCheckedDown;
extern PicturePtr pBoxUncheckedDown;

void LoadCheckboxPictures();

// Forgets the pictures, so tests can watch them being built.
void ResetForTests();

}  // namespace SmallCheckboxSupport
