/*
 * Draws a checkbox from the shared box pictures with a white, shadowed caption, and toggles its
 * value on a mouse release inside it or on the space bar. Event_Open loads the box pictures before
 * the base Open runs, then fits the size to the caption unless SetCaption already did. mValue and
 * bDown choose which of the four pictures Event_Paint draws. The mouse handlers keep bDown, and
 * the toggles raise Action.
 */
#include "controls/SmallCheckbox.h"

#include <algorithm>

#include "controls/SmallCheckboxSupport.h"
#include "effects/DrawingHelpers.h"
#include "effects/RetinaSupport.h"
#include "framework/Graphics.h"
#include "framework/Numbers.h"

namespace {
// Used both for measuring in Resize and for drawing in Event_Paint; the two must agree or the
// caption would not fit the fitted size.
constexpr double kCaptionSize = 11;
}  // namespace

SmallCheckbox::SmallCheckbox(::Window& window) : Canvas(window) {
  Canvas::Paint.Bind([this](::Graphics& g) { Event_Paint(g); });
  Control::MouseDown.Bind([this](int x, int y) { return Event_MouseDown(x, y); });
  Control::MouseDrag.Bind([this](int x, int y) { Event_MouseDrag(x, y); });
  Control::MouseUp.Bind([this](int x, int y) { Event_MouseUp(x, y); });
  Control::KeyDown.Bind([this](const std::string& key) { return Event_KeyDown(key); });
}

SmallCheckbox::~SmallCheckbox() = default;

void SmallCheckbox::RaiseOpen() {
  Event_Open();
}

bool SmallCheckbox::Value() const {
  return mValue;
}

void SmallCheckbox::SetValue(bool value) {
  if (value == mValue) return;
  mValue = value;
  Refresh();
  Action();
}

std::string SmallCheckbox::Caption() const {
  return mCaption;
}

void SmallCheckbox::SetCaption(const std::string& text) {
  if (text == mCaption) return;
  mCaption = text;
  if (!Resize()) Refresh();
}

void SmallCheckbox::Event_Open() {
  SmallCheckboxSupport::LoadCheckboxPictures();
  Open();
  if (!bDidResize) Resize();
}

bool SmallCheckbox::Resize() {
  bDidResize = true;
  ::Graphics& g = Graphics();
  g.TextFont = "";
  g.Bold = false;
  g.TextSize = kCaptionSize;
  // 15 is the box and its gap to the caption, and 2 more is the right margin. Example: a caption
  // 40 wide gives 57, and an empty caption leaves just the box.
  const int32_t width = mCaption.empty() ? 15 : ToInt32(g.StringWidth(mCaption) + 17);
  const int32_t height = ToInt32(std::max(17.0, g.TextHeight() + 2));
  bool changed = false;
  if (width != Width()) {
    SetWidth(width);
    changed = true;
  }
  if (height != Height()) {
    SetHeight(height);
    changed = true;
  }
  return changed;
}

bool SmallCheckbox::Inside(int x, int y) const {
  return x >= 0 && x <= Width() && y >= 0 && y <= Height();
}

bool SmallCheckbox::Event_MouseDown(int x, int y) {
  // The owner's MouseDown runs first, and only an answer of false shows the pressed look. The
  // press is claimed either way.
  if (!MouseDown(x, y)) {
    bDown = true;
    Refresh();
  }
  return true;
}

void SmallCheckbox::Event_MouseDrag(int x, int y) {
  bool inside = Inside(x, y);
  if (inside && !bDown) {
    bDown = true;
    Refresh();
  } else if (!inside && bDown) {
    bDown = false;
    Refresh();
  }
}

void SmallCheckbox::Event_MouseUp(int x, int y) {
  bDown = false;
  if (Inside(x, y)) {
    mValue = !mValue;
    Refresh();
    Action();
  } else {
    Refresh();
  }
}

void SmallCheckbox::Event_Paint(::Graphics& g) {
  if (!Visible()) return;
  RetinaSupport::EnableInterpolation(g);
  using namespace SmallCheckboxSupport;
  PicturePtr box = mValue ? (bDown ? pBoxCheckedDown : pBoxChecked)
                          : (bDown ? pBoxUncheckedDown : pBoxUnchecked);
  if (box) {
    // The art, whatever its pixel size, is scaled into an 11 by 13 area at x 2 and centred
    // vertically: a height of 17 gives a top of 2.
    g.DrawPicture(box, 2, IntDiv(Height() - 13, 2), 11, 13, 0, 0, box->Width(), box->Height());
  }
  if (mCaption.empty()) return;
  g.TextFont = "";
  g.Bold = false;
  g.TextSize = kCaptionSize;
  // The baseline is the ascent below a text box centred in the control's height.
  const int32_t y = ToInt32(g.TextAscent() + IntDiv(Height() - ToInt32(g.TextHeight()), 2));
  DrawingHelpers::DrawShadowedString(g, mCaption, 15, y, Color::FromHex(0xFFFFFF));
}

bool SmallCheckbox::Event_KeyDown(const std::string& key) {
  // The space is passed on as well, as the window expects.
  if (key == " ") SetValue(!mValue);
  return false;
}
