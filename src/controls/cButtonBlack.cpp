/*
 * Renders a capsule button into an off-screen picture at the display's backing scale, and
 * Event_Paint copies that picture to the screen. It renders again when the scale, enabled state,
 * caption, icon, focus or pressed state changes. Icons from RequestIcon or SetIcon are turned into
 * white shapes, kept per backing scale, and drawn in place of the caption. A release inside the
 * button, or Push, raises Action. Entering and leaving the button clear and set an attribute of
 * the parent window.
 */
#include "controls/cButtonBlack.h"

#include <algorithm>

#include "controls/BlackCapsule.h"
#include "effects/DrawingHelpers.h"
#include "effects/RetinaSupport.h"
#include "framework/Clock.h"
#include "framework/Graphics.h"
#include "framework/Numbers.h"
#include "framework/Window.h"
#include "platform/CarbonWindowAttributes.h"

namespace {
// The window attribute the button toggles on enter and exit.
constexpr int32_t kHoverAttribute = 0x800000;

// A white shape of art's size whose mask is art: dark art shows, white and
// clear art does not.
PicturePtr WhiteShape(const PicturePtr& art) {
  PicturePtr shape = Picture::Make(art->Width(), art->Height());
  if (!shape) return nullptr;
  PicturePtr mask = shape->Mask();
  if (!mask) return nullptr;
  Graphics& mg = mask->Graphics();
  mg.ForeColor = Color::FromHex(0xFFFFFF);
  mg.FillRect(0, 0, art->Width(), art->Height());
  mg.DrawPicture(art, 0, 0);
  return shape;
}

}  // namespace

cButtonBlack::cButtonBlack(::Window& window) : Canvas(window) {
  Canvas::Paint.Bind([this](::Graphics& g) { Event_Paint(g); });
  Control::MouseDown.Bind([this](int x, int y) { return Event_MouseDown(x, y); });
  Control::MouseDrag.Bind([this](int x, int y) { Event_MouseDrag(x, y); });
  Control::MouseUp.Bind([this](int x, int y) { Event_MouseUp(x, y); });
  Control::MouseEnter.Bind([this](int x, int y) { Event_MouseEnter(x, y); });
  Control::MouseExit.Bind([this](int x, int y) { Event_MouseExit(x, y); });
  Control::GotFocus.Bind([this] { Event_GotFocus(); });
  Control::LostFocus.Bind([this] { Event_LostFocus(); });
  Control::KeyDown.Bind([this](const std::string& key) { return Event_KeyDown(key); });
}

cButtonBlack::~cButtonBlack() = default;

void cButtonBlack::RaiseOpen() {
  Event_Open();
}

std::string cButtonBlack::Caption() const {
  return mCaption;
}

void cButtonBlack::SetCaption(const std::string& text) {
  mCaption = text;
  if (pBuffer) {
    Render();
    Refresh();
  }
}

PicturePtr cButtonBlack::Icon() const {
  return mIcon;
}

void cButtonBlack::SetIcon(const PicturePtr& p) {
  // Render keeps this icon only while the backing scale matches the one RequestIcon was last asked
  // for; otherwise RequestIcon's answer replaces it.
  mIcon = p ? WhiteShape(p) : nullptr;
  if (pBuffer) {
    Render();
    Refresh();
  }
}

void cButtonBlack::ResetIcon() {
  mIcon = nullptr;
  // Zero never matches a backing scale, so the next Render asks RequestIcon again.
  retinaMultipleOfIcon = 0;
}

void cButtonBlack::Event_Open() {
  SetAcceptFocus(true);
  UseFocusRing = false;
  retinaMultiple = 1;
  Open();
}

void cButtonBlack::Event_Paint(::Graphics& g) {
  if (!Visible()) return;
  RetinaSupport::EnableInterpolation(g);
  int32_t m = RetinaSupport::GetRetinaMultiple(g);
  // A new backing scale needs a buffer of another pixel size, so the old one is dropped and
  // rendered afresh below.
  if (m != retinaMultiple) pBuffer = nullptr;
  retinaMultiple = m;
  if (bEnabled != Enabled()) {
    Render();
    bEnabled = Enabled();
  }
  if (!pBuffer) Render();
  DrawingHelpers::DrawBackingBuffer(g, pBuffer, m);  // none when too small
}

void cButtonBlack::Render() {
  const int32_t m = retinaMultiple;
  pBuffer = BlackCapsule::Buffer(pBuffer, Width(), Height(), m, BlackCapsule::kMinHeight);
  bEnabled = Enabled();
  if (!pBuffer) return;
  const int32_t w = pBuffer->Width();
  const int32_t h = pBuffer->Height();
  ::Graphics& g = pBuffer->Graphics();
  RetinaSupport::EnableInterpolation(g);

  BlackCapsule::DrawBody(g, w, h, bDown);
  PaintBuffer(g);
  BlackCapsule::DrawOutlines(g, w, h, Color::FromHex(DefaultButton ? 0x000000 : 0x111111));
  if (HasFocus && Enabled()) BlackCapsule::DrawFocusRing(g, w, h);

  if (retinaMultipleOfIcon != m || !mIcon) {
    // Straight to the member: SetIcon would render again.
    PicturePtr answer = RequestIcon(m);
    mIcon = answer ? WhiteShape(answer) : nullptr;
    retinaMultipleOfIcon = m;
  }

  if (mIcon) {
    const double iw = mIcon->Width(), ih = mIcon->Height();
    if (m == 1) {
      g.DrawPicture(mIcon, ToInt32(w / 2.0 - iw / 2), ToInt32(h / 2.0 - ih / 2));
    } else {
      // At higher scales the icon is fitted into 42% of the width and height, keeping its shape.
      // Example: in a 160 by 44 buffer, a 64 by 64 icon scales by 18.48 / 64, to about 18 by 18.
      double s = std::min(w * 0.42 / iw, h * 0.42 / ih);
      int32_t dw = ToInt32(s * iw);
      int32_t dh = ToInt32(s * ih);
      g.DrawPicture(mIcon, ToInt32(w / 2.0 - dw / 2.0), ToInt32(h / 2.0 - dh / 2.0), dw, dh, 0, 0,
                    iw, ih);
    }
  } else {
    g.TextFont = "";
    g.Bold = false;
    g.TextSize = BlackCapsule::CaptionTextSize(h, m);
    g.ForeColor = Color::FromHex(0xFFFFFF);
    // The caption is centred both ways. Its baseline is the ascent below a text box centred in the
    // height, raised by one pixel.
    const double x = w / 2.0 - g.StringWidth(mCaption) / 2;
    const double y = h / 2.0 - g.TextHeight() / 2 + g.TextAscent() - 1;
    g.DrawString(mCaption, ToInt32(x), ToInt32(y));
  }

  BlackCapsule::FillMask(*pBuffer, Enabled());
}

bool cButtonBlack::Inside(int x, int y) const {
  // The column right of the button and the row below it count as inside.
  return x >= 0 && x <= Width() && y >= 0 && y <= Height();
}

bool cButtonBlack::Event_MouseDown(int, int) {
  bDown = true;
  Render();
  Refresh();
  return true;
}

void cButtonBlack::Event_MouseDrag(int x, int y) {
  bool inside = Inside(x, y);
  // Dragging out restores the normal look and dragging back in presses again. Render runs only
  // when the state flips.
  if (!inside && bDown) {
    bDown = false;
    Render();
    Refresh();
  } else if (inside && !bDown) {
    bDown = true;
    Render();
    Refresh();
  }
}

void cButtonBlack::Event_MouseUp(int x, int y) {
  if (bDown) {
    bDown = false;
    Render();
    Refresh();
  }
  // Action fires only for a release within Inside's bounds, so dragging out and letting go cancels
  // the click.
  if (Inside(x, y)) Action();
}

void cButtonBlack::Event_MouseEnter(int, int) {
  // Over a disabled button the attribute is left as it is, while leaving the button sets it back
  // either way.
  if (Enabled()) CarbonWindowAttributes::Attribute(ParentWindow(), kHoverAttribute, false);
}

void cButtonBlack::Event_MouseExit(int, int) {
  CarbonWindowAttributes::Attribute(ParentWindow(), kHoverAttribute, true);
}

void cButtonBlack::Event_GotFocus() {
  HasFocus = true;
  Render();
  Refresh();
}

void cButtonBlack::Event_LostFocus() {
  HasFocus = false;
  Render();
  Refresh();
}

bool cButtonBlack::Event_KeyDown(const std::string& key) {
  // Only Space pushes. Any other key answers false and is passed on.
  if (key != " ") return false;
  Push();
  return true;
}

void cButtonBlack::Push() {
  bDown = true;
  Render();
  Refresh();
  // The pressed look stays for 3 ticks before Action, and Action runs before the normal look
  // returns.
  WaitTicks(3);
  Action();
  bDown = false;
  Render();
  Refresh();
}
