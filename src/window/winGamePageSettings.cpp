// The settings page: the six play keys, the sound and drop-guide switches,
// the effects volume and the update check. Every change goes straight into
// the settings; the preferences file takes them when the program quits.

#include <algorithm>

#include "board/EventManager.h"
#include "board/GameCanvas.h"
#include "controls/SmallCheckbox.h"
#include "controls/cButtonBlack.h"
#include "controls/cKeyDisplay.h"
#include "effects/DrawingHelpers.h"
#include "effects/RetinaSupport.h"
#include "framework/Canvas.h"
#include "framework/Graphics.h"
#include "framework/Keys.h"
#include "framework/Numbers.h"
#include "framework/PagePanel.h"
#include "framework/Picture.h"
#include "framework/ResourcePictures.h"
#include "framework/Slider.h"
#include "storage/PreferenceVariables.h"
#include "window/winGame.h"

namespace {

// The settings each key display edits, by the display's index.
int32_t* KeySetting(size_t index) {
  using namespace PreferenceVariables;
  int32_t* settings[] = {&iKeyMoveLeft,  &iKeyRotateLeft, &iKeyRotateRight,
                         &iKeyMoveRight, &iKeyStepDown,   &iKeyDropDown};
  return settings[index];
}

}  // namespace

void winGame::ShowSettings() {
  bLoading = true;
  for (size_t i = 0; i < cKeyInput.size(); ++i) cKeyInput[i]->SetKey(*KeySetting(i), false);
  using namespace PreferenceVariables;
  chkDropGuide->SetValue(bShowGhost);
  chkSoundEffects->SetValue(bSoundEffects);
  chkSFXSpatial->SetValue(bSoundEffectsSpatial);
  sldEffectVolume->SetValue(iEffectsVolume);
  chkSoftwaeUpdateCheck->SetValue(bSoftwareUpdateCheckOnStartup);
  overlayPage->SetValue(PageSettings);
  ShowOverlay("Settings");
  btnOK->SetFocus();
  bLoading = false;
}

void winGame::cKeyInput_KeyChange(cKeyDisplay& sender, int32_t key) {
  // A key belongs to one action at most: whoever had it loses it.
  for (cKeyDisplay* display : cKeyInput) {
    if (display != &sender && display->GetKey() == key) display->SetKey(0, false);
  }
  for (size_t i = 0; i < cKeyInput.size(); ++i) *KeySetting(i) = cKeyInput[i]->GetKey();
}

void winGame::btnResetKeys_Action() {
  PreferenceVariables::SetDefaultPlayKeys();
  ShowSettings();
}

void winGame::btnOK_Action() {
  HideOverlay();
}

void winGame::chkDropGuide_Open() {
  chkDropGuide->SetCaption("Show Drop Ghost");
}

void winGame::chkDropGuide_Action() {
  if (bLoading) return;
  PreferenceVariables::bShowGhost = chkDropGuide->Value();
  GameView->ShowGhost = chkDropGuide->Value();
}

void winGame::chkSoundEffects_Open() {
  chkSoundEffects->SetCaption("Sound Effects");
}

void winGame::chkSoundEffects_Action() {
  PreferenceVariables::bSoundEffects = chkSoundEffects->Value();
}

void winGame::chkSFXSpatial_Open() {
  chkSFXSpatial->SetCaption("Spatial");
}

void winGame::chkSFXSpatial_Action() {
  PreferenceVariables::bSoundEffectsSpatial = chkSFXSpatial->Value();
}

void winGame::chkSoftwaeUpdateCheck_Open() {
  chkSoftwaeUpdateCheck->SetCaption("Check for Updates");
}

void winGame::chkSoftwaeUpdateCheck_Action() {
  PreferenceVariables::bSoftwareUpdateCheckOnStartup = chkSoftwaeUpdateCheck->Value();
}

void winGame::sldEffectVolume_ValueChanged() {
  if (bLoading) return;
  PreferenceVariables::iEffectsVolume = sldEffectVolume->Value();
  // The player hears the new volume.
  EventManager::HandleEvent("mp", 0, -1);
}

bool winGame::sldEffectVolume_KeyDown(const std::string& key) {
  // The page steps the volume itself and keeps the key, so one press is one
  // step of exactly a page, whatever the slider would add of its own.
  const int32_t code = KeyCode(key);
  if (code != 28 && code != 29) return false;
  const int32_t step = code == 28 ? -sldEffectVolume->PageStep() : sldEffectVolume->PageStep();
  sldEffectVolume->SetValue(std::clamp(sldEffectVolume->Value() + step, sldEffectVolume->Minimum(),
                                       sldEffectVolume->Maximum()));
  return true;
}

void winGame::cVolumeIcon_Paint(Canvas&, Graphics& g) {
  if (!pVolumeIcon) {
    PicturePtr art = ResourcePictures::Named("ButtonVolumeRetina");
    if (!art) return;
    PicturePtr icon = Picture::Make(art->Width(), art->Height());
    if (!icon) return;
    // A new picture is white, so the glyph is a white silhouette of the art.
    icon->Mask()->Graphics().DrawPicture(art, 0, 0);
    pVolumeIcon = icon;
  }
  const double f = std::min(static_cast<double>(g.Width()) / pVolumeIcon->Width(),
                            static_cast<double>(g.Height()) / pVolumeIcon->Height());
  const int32_t w = ToInt32(f * pVolumeIcon->Width());
  const int32_t h = ToInt32(f * pVolumeIcon->Height());
  RetinaSupport::EnableInterpolation(g);
  const int32_t x = ToInt32(g.Width() / 2.0) - ToInt32(w / 2.0);
  const int32_t y = ToInt32(g.Height() / 2.0) - ToInt32(h / 2.0);
  g.DrawPicture(pVolumeIcon, x, y, w, h, 0, 0, pVolumeIcon->Width(), pVolumeIcon->Height());
}

void winGame::cSettingsDiv_Open() {}

void winGame::cSettingsDiv_Paint(Graphics& g) {
  DrawingHelpers::DrawEtchedRule(g, 0, g.Width(), 0);
}

void winGame::cSettingsDiv1_Open() {}

void winGame::cSettingsDiv1_Paint(Graphics& g) {
  DrawingHelpers::DrawEtchedRule(g, 0, g.Width(), 0);
}
