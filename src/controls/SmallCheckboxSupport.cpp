/*
 * Builds the four shared checkbox pictures once, from two named resource pictures. Each is a deep
 * copy, so the brightness change lands only on the normal-look copies and not on the resource
 * pictures or the pressed-look copies.
 */
#include "controls/SmallCheckboxSupport.h"

#include "effects/VozovOvuzEffectsLibrary.h"
#include "effects/VozovOvuzUtilityLibrary.h"
#include "framework/ResourcePictures.h"

namespace SmallCheckboxSupport {

PicturePtr pBoxChecked;
PicturePtr pBoxUnchecked;
PicturePtr pBoxCheckedDown;
PicturePtr pBoxUncheckedDown;

void LoadCheckboxPictures() {
  // A set pBoxChecked marks the set as built. ResetForTests clears it, so the next call builds all
  // four again.
  if (pBoxChecked) return;
  PicturePtr checked = ResourcePictures::Named("BoxChecked");
  PicturePtr unchecked = ResourcePictures::Named("BoxUnchecked");
  pBoxChecked = VozovOvuzUtilityLibrary::CopyPictureDeep(checked);
  VozovOvuzEffectsLibrary::Brightness(pBoxChecked, 25);
  pBoxUnchecked = VozovOvuzUtilityLibrary::CopyPictureDeep(unchecked);
  VozovOvuzEffectsLibrary::Brightness(pBoxUnchecked, 25);
  pBoxCheckedDown = VozovOvuzUtilityLibrary::CopyPictureDeep(checked);
  pBoxUncheckedDown = VozovOvuzUtilityLibrary::CopyPictureDeep(unchecked);
}

void ResetForTests() {
  pBoxChecked = nullptr;
  pBoxUnchecked = nullptr;
  pBoxCheckedDown = nullptr;
  pBoxUncheckedDown = nullptr;
}

}  // namespace SmallCheckboxSupport
