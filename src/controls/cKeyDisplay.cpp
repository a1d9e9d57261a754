/*
 * A focusable canvas that shows one key code as a key cap with a glyph on it. SetKey turns the
 * code into a label or arrow picture, darkens it with a vertical gradient, softens its mask with a
 * blur and repaints at once. Draw keeps a cached cap, pBack, built by BuildBack at the context's
 * backing scale from two resource pictures cut into end caps and a stretched middle. The cap is
 * rebuilt when the size, scale or focus state no longer matches. A click takes the focus when
 * HandleInput is set, and each key typed after that goes through SetKey with raise on.
 */
#include "controls/cKeyDisplay.h"

#include <algorithm>

#include "effects/DrawingHelpers.h"
#include "effects/RetinaSupport.h"
#include "effects/VozovOvuzEffectsLibrary.h"
#include "framework/Graphics.h"
#include "framework/Keys.h"
#include "framework/Numbers.h"
#include "framework/ResourcePictures.h"

namespace {

// Point size at which labels are rendered; Draw only ever shrinks the glyph, so this sets its
// sharpness rather than its size on screen.
constexpr double kLabelSize = 96;

// The label of a key code; empty for none and for the arrows.
std::string LabelOf(int32_t key) {
  switch (key) {
    case 0:
      return "";
    case 1:
      return "Home";
    case 3:
      return "Enter";
    case 4:
      return "End";
    case 5:
      return "Help";
    case 9:
      return "Tab";
    case 11:
      return "PgUp";
    case 12:
      return "PgDn";
    case 13:
      return "Return";
    case 27:
      return "Esc";
    case 28:
    case 29:
    case 30:
    case 31:
      return "";
    case 32:
      return "Space";
    default:
      break;
  }
  // Codes outside the switch use the framework's text for the code, and a single lowercase letter
  // is upper-cased, so the text "a" shows as "A".
  std::string text = KeyTextFromCode(key);
  if (text.size() == 1 && text[0] >= 'a' && text[0] <= 'z')
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

// The arrow art pointing the way of an arrow key, as the mask of a new
// picture (dark art opaque).
PicturePtr ArrowGlyph(int32_t key) {
  PicturePtr art = ResourcePictures::Named("KeyboardArrow");
  if (!art) return nullptr;
  PicturePtr p = Picture::Make(art->Width(), art->Height());
  if (!p) return nullptr;
  // Key 28 uses the art unturned, drawn only into the mask. The other arrows draw the art into the
  // picture, flip it (29) or rotate it (30 clockwise, else counter-clockwise), then copy the
  // picture into its own mask so the dark art becomes opaque.
  if (key == 28) {
    if (PicturePtr mask = p->Mask()) mask->Graphics().DrawPicture(art, 0, 0);
    return p;
  }
  p->Graphics().DrawPicture(art, 0, 0);
  if (key == 29) {
    VozovOvuzEffectsLibrary::Flip(p, 1, 0);
  } else {
    // The white background keeps the corners uncovered by the rotation clear once the picture is
    // copied into its mask.
    p = VozovOvuzEffectsLibrary::Rotate(p, key == 30 ? 90 : -90, Color::FromHex(0xFFFFFF));
    if (!p) return nullptr;
  }
  if (PicturePtr mask = p->Mask()) mask->Graphics().DrawPicture(p, 0, 0);
  return p;
}

// A label drawn large into the mask of a new picture.
PicturePtr LabelGlyph(const std::string& label) {
  // A throwaway 1×1 picture measures the label at kLabelSize before the real picture's size is
  // known; the 4 extra pixels give the 2-pixel left inset used by DrawString below and the same on
  // the right.
  PicturePtr scratch = Picture::Make(1, 1);
  if (!scratch) return nullptr;
  Graphics& sg = scratch->Graphics();
  sg.TextSize = kLabelSize;
  PicturePtr p = Picture::Make(ToInt32(sg.StringWidth(label) + 4), ToInt32(sg.TextHeight()));
  if (!p) return nullptr;
  PicturePtr mask = p->Mask();
  if (!mask) return nullptr;
  Graphics& mg = mask->Graphics();
  // The mask is filled white (clear) and the label drawn in black (opaque), so only the letters
  // show.
  mg.ForeColor = Color::FromHex(0xFFFFFF);
  mg.FillRect(0, 0, p->Width(), p->Height());
  mg.TextSize = kLabelSize;
  mg.ForeColor = Color::FromHex(0x000000);
  mg.DrawString(label, 2, mg.TextAscent());
  return p;
}

// Draws the left cap, the stretched middle and the right cap of art over
// the whole of target; the caps keep their width.
void DrawSlices(Picture& target, const PicturePtr& art) {
  Graphics& g = target.Graphics();
  const int32_t aw = art->Width(), ah = art->Height();
  const int32_t tw = target.Width(), th = target.Height();
  // Each cap is a quarter of the art's width. For art 40 wide, the caps are 10 each and the middle
  // 20 source columns stretch over tw − 20. The middle is drawn first, so the caps land over its
  // ends.
  const int32_t cap = ToInt32(aw * 0.25);
  g.DrawPicture(art, cap, 0, tw - 2 * cap, th, cap, 0, aw - 2 * cap, ah);
  g.DrawPicture(art, 0, 0, cap, th, 0, 0, cap, ah);
  g.DrawPicture(art, tw - cap, 0, cap, th, aw - cap, 0, cap, ah);
}

}  // namespace

cKeyDisplay::cKeyDisplay(::Window& window) : Canvas(window) {
  Canvas::Paint.Bind([this](::Graphics& g) { Event_Paint(g); });
  Control::MouseDown.Bind([this](int x, int y) { return Event_MouseDown(x, y); });
  Control::GotFocus.Bind([this] { Event_GotFocus(); });
  Control::LostFocus.Bind([this] { Event_LostFocus(); });
  Control::KeyDown.Bind([this](const std::string& key) { return Event_KeyDown(key); });
}

cKeyDisplay::~cKeyDisplay() = default;

void cKeyDisplay::RaiseOpen() {
  Event_Open();
}

int32_t cKeyDisplay::GetKey() const {
  return iKey;
}

void cKeyDisplay::SetKey(int32_t key, bool raise) {
  // Repeating the shown key changes nothing: no KeyChange and no repaint.
  if (key == iKey) return;
  iKey = key;
  Text.clear();
  Icon = nullptr;
  double radius = 2;
  // Backspace and forward Delete clear the display.
  if (iKey == 8 || iKey == 127) iKey = 0;

  // Arrows get a wider blur (radius 4) than labels (radius 2).
  if (iKey >= 28 && iKey <= 31) {
    radius = 4;
    Icon = ArrowGlyph(iKey);
  } else if (iKey != 0) {
    Text = LabelOf(iKey);
    Icon = LabelGlyph(Text);
  }

  // Key 0 leaves Text empty and Icon null and raises nothing, but Draw below still paints the
  // empty cap.
  if (iKey != 0) {
    if (Icon) {
      // Only the glyph's colour becomes a mid-grey to black top-to-bottom ramp; its shape stays in
      // the mask.
      PicturePtr shade = VozovOvuzEffectsLibrary::GradientWipe(
          Icon->Width(), Icon->Height(), true,
          {Color::FromHex(0x7F7F7F), Color::FromHex(0x000000)});
      if (shade) Icon->Graphics().DrawPicture(shade, 0, 0);
      // A softened mask gives the glyph its soft edge.
      if (PicturePtr soft = VozovOvuzEffectsLibrary::Blur(Icon->Mask(), radius, 1)) {
        Icon->SetMask(soft);
      }
    }
    if (raise) KeyChange(iKey);
  }
  Draw(nullptr);
}

void cKeyDisplay::Event_Open() {
  // Focus acceptance is set only here, at opening; MouseDown checks HandleInput again on every
  // click.
  if (HandleInput) {
    SetAcceptFocus(true);
    UseFocusRing = true;
  }
  Open();
}

bool cKeyDisplay::Event_MouseDown(int, int) {
  if (!HandleInput) return false;
  SetFocus();
  return true;
}

void cKeyDisplay::Event_GotFocus() {
  // Only invalidates; the next Draw sees bBackDown differ from bHasFocus and rebuilds the cap in
  // its focused or plain shade.
  bHasFocus = true;
  Invalidate();
}

void cKeyDisplay::Event_LostFocus() {
  bHasFocus = false;
  Invalidate();
}

bool cKeyDisplay::Event_KeyDown(const std::string& key) {
  std::string lower = key;
  // Only the first character is lowered before KeyCode, so "A" becomes "a".
  if (!lower.empty() && lower[0] >= 'A' && lower[0] <= 'Z') {
    lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
  }
  // Every key becomes a play key here, Return and Escape included.
  SetKey(KeyCode(lower), true);
  return true;
}

void cKeyDisplay::Event_Paint(::Graphics& g) {
  Draw(&g);
}

void cKeyDisplay::BuildBack(int32_t width, int32_t height, int32_t m) {
  pBack = nullptr;
  // Records the focus state this cap is built for, which Draw compares to decide when the cap is
  // stale.
  bBackDown = bHasFocus;
  PicturePtr surface = ResourcePictures::Named("KeySurface");
  PicturePtr maskArt = ResourcePictures::Named("KeyMask");
  if (!surface || !maskArt) return;
  // The art is never enlarged: the cap is composed at the art's resolution.
  const double s = std::min({1.0, static_cast<double>(width) / surface->Width(),
                             static_cast<double>(height) / surface->Height()});
  // s is at most 1 and stops here when zero or not a number. For 200×60 art and a 100×30 control,
  // s = 0.5, so work is 200×60 and is then scaled down into back.
  if (!(s > 0)) return;
  // back is m times the control's size so it stays sharp at the backing scale.
  PicturePtr back = Picture::Make(m * width, m * height);
  PicturePtr work = Picture::Make(ToInt32(width / s), ToInt32(height / s));
  if (!back || !work) return;
  const int32_t ww = work->Width(), wh = work->Height();
  // Work must be wide enough for both caps of each art, or no cap is made.
  if (ww < 2 * ToInt32(surface->Width() * 0.25) || ww < 2 * ToInt32(maskArt->Width() * 0.25)) {
    return;
  }
  // work is reused: the surface slices are scaled into back, then overwritten by the mask slices,
  // which go into back's mask, so this order is needed.
  DrawSlices(*work, surface);
  back->Graphics().DrawPicture(work, 0, 0, back->Width(), back->Height(), 0, 0, ww, wh);
  DrawSlices(*work, maskArt);
  PicturePtr backMask = back->Mask();
  if (!backMask) return;
  backMask->Graphics().DrawPicture(work, 0, 0, back->Width(), back->Height(), 0, 0, ww, wh);
  if (bHasFocus) {
    // Black at about 18 % over the cap: a focused key looks darker.
    PicturePtr shade = Picture::Make(1, 1);
    if (shade && shade->Mask()) {
      shade->Graphics().SetPixel(0, 0, Color::FromHex(0x000000));
      shade->Mask()->Graphics().SetPixel(0, 0, Color::FromHex(0xD0D0D0));
      // The 1×1 shade is stretched over the whole cap.
      back->Graphics().DrawPicture(shade, 0, 0, back->Width(), back->Height(), 0, 0, 1, 1);
    }
  }
  // Set only after every step succeeded; any early return leaves pBack null, and Draw then paints
  // nothing.
  pBack = back;
}

void cKeyDisplay::Draw(::Graphics* g) {
  if (!g) {
    // With no context given, a control of zero size paints nothing.
    if (Width() <= 0 || Height() <= 0) return;
    g = &Graphics();
  }
  const int32_t width = g->Width();
  const int32_t height = g->Height();
  if (width <= 0 || height <= 0) return;
  const int32_t m = RetinaSupport::GetRetinaMultiple(g);
  if (!pBack || pBack->Height() != m * height || pBack->Width() != m * width ||
      bBackDown != bHasFocus) {
    BuildBack(width, height, m);
  }
  if (!pBack) return;  // too small for the cap, or no art
  DrawingHelpers::DrawBackingBuffer(*g, pBack, m);
  if (Icon) {
    const double iw = Icon->Width(), ih = Icon->Height();
    // f fits the glyph in half the width and 40 % of the height without enlarging it. For a 100×40
    // control and a 240×110 glyph, f = min(1, 50/240, 16/110) ≈ 0.145, giving about 35×16 placed
    // 20 in, with its bottom at y = 30.
    const double f = std::min({1.0, (width / 2.0) / iw, (height / 2.5) / ih});
    g->DrawPicture(Icon, ToInt32(0.2 * width), ToInt32(0.75 * height - f * ih), ToInt32(f * iw),
                   ToInt32(f * ih), 0, 0, iw, ih);
  }
}
