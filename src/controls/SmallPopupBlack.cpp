/*
 * Keeps rows as three parallel vectors (titles, tags, enabled flags), a selected index and the
 * caption derived from it. It renders itself into an off-screen buffer that Event_Paint copies to
 * the screen, and any caption change drops that buffer so the next paint renders it. Push shows
 * the pressed look, pops up a PopupMenu of the rows placed over the control and, on a choice, sets
 * the index and raises Change. Event_Open turns on focus and resets the selection to none.
 */
#include "controls/SmallPopupBlack.h"

#include <algorithm>

#include "controls/BlackCapsule.h"
#include "effects/DrawingHelpers.h"
#include "effects/RetinaSupport.h"
#include "effects/VozovOvuzEffectsLibrary.h"
#include "framework/Graphics.h"
#include "framework/Numbers.h"
#include "framework/PopupMenu.h"
#include "framework/Window.h"

namespace {

// The arrow glyph needs a height of at least 1 below its 2-pixel margin.
constexpr int32_t kMinHeight = 3;

// Reads left to right and turns each "&&" into "&": "A&&B" gives "A&B", and "&&&" gives "&&".
std::string WithoutDoubledAmpersands(const std::string& title) {
  std::string out;
  out.reserve(title.size());
  for (size_t i = 0; i < title.size(); ++i) {
    out += title[i];
    if (title[i] == '&' && i + 1 < title.size() && title[i + 1] == '&') ++i;
  }
  return out;
}

}  // namespace

SmallPopupBlack::SmallPopupBlack(::Window& window) : Canvas(window) {
  Canvas::Paint.Bind([this](::Graphics& g) { Event_Paint(g); });
  Control::MouseDown.Bind([this](int x, int y) { return Event_MouseDown(x, y); });
  Control::KeyDown.Bind([this](const std::string& key) { return Event_KeyDown(key); });
  Control::GotFocus.Bind([this] { Event_GotFocus(); });
  Control::LostFocus.Bind([this] { Event_LostFocus(); });
}

SmallPopupBlack::~SmallPopupBlack() = default;

void SmallPopupBlack::RaiseOpen() {
  Event_Open();
}

void SmallPopupBlack::Event_Open() {
  SetAcceptFocus(true);
  UseFocusRing = false;
  retinaMultiple = 1;
  iListIndex = -1;
  Open();
}

bool SmallPopupBlack::ValidRow(int32_t index) const {
  return index >= 0 && static_cast<size_t>(index) < sRowTitle.size();
}

void SmallPopupBlack::AddRow(const std::string& title, bool enabled) {
  sRowTitle.push_back(title);
  vRowTag.emplace_back();
  bRowEnabled.push_back(enabled);
  // The selected index may already point at the new row's place: with index 2 and two rows, adding
  // a third makes its title the caption.
  UpdateCaption();
}

void SmallPopupBlack::AddSeparator() {
  AddRow("-", true);
}

void SmallPopupBlack::DeleteAllRows() {
  // The buffer is dropped only when a caption was showing. The selected index is kept, so rows
  // added later can bring the caption back.
  if (!sCaption.empty()) pBuffer = nullptr;  // it shows the old caption
  sCaption.clear();
  sRowTitle.clear();
  vRowTag.clear();
  bRowEnabled.clear();
  if (AutoRefresh) Refresh();
}

void SmallPopupBlack::RemoveRow(int32_t index) {
  if (!ValidRow(index)) return;
  sRowTitle.erase(sRowTitle.begin() + index);
  vRowTag.erase(vRowTag.begin() + index);
  if (static_cast<size_t>(index) < bRowEnabled.size()) {
    bRowEnabled.erase(bRowEnabled.begin() + index);
  }
  // The index is not shifted. With rows A, B, C and B (index 1) selected, removing A leaves index
  // 1, now C, and the caption follows.
  UpdateCaption();
}

int32_t SmallPopupBlack::ListCount() const {
  return static_cast<int32_t>(sRowTitle.size());
}

int32_t SmallPopupBlack::ListIndex() const {
  return iListIndex;
}

void SmallPopupBlack::SetListIndex(int32_t index) {
  if (index == iListIndex) return;
  iListIndex = index;
  UpdateCaption();
  Change();
}

void SmallPopupBlack::SetRowTag(int32_t index, const std::any& value) {
  if (ValidRow(index)) vRowTag[index] = value;
}

std::any SmallPopupBlack::RowTag(int32_t index) const {
  if (!ValidRow(index)) return {};
  return vRowTag[index];
}

void SmallPopupBlack::SetRowEnabled(int32_t index, bool value) {
  // bRowEnabled is public: never write past what the owner left of it.
  if (ValidRow(index) && static_cast<size_t>(index) < bRowEnabled.size()) {
    bRowEnabled[index] = value;
  }
}

bool SmallPopupBlack::RowEnabled(int32_t index) const {
  return ValidRow(index) && static_cast<size_t>(index) < bRowEnabled.size() && bRowEnabled[index];
}

std::string SmallPopupBlack::Text() const {
  return sCaption;
}

bool SmallPopupBlack::UpdateCaption() {
  std::string caption = ValidRow(iListIndex) ? WithoutDoubledAmpersands(sRowTitle[iListIndex]) : "";
  if (caption == sCaption) return false;
  sCaption = caption;
  pBuffer = nullptr;
  Refresh();
  return true;
}

void SmallPopupBlack::Push() {
  bPressed = true;
  // The pressed look is rendered and shown before the menu opens; Push does not return until the
  // menu closes.
  Render();
  Refresh();
  const int32_t chosen = ShowMenu();
  bPressed = false;
  Render();
  if (chosen >= 0) {
    // Also when it is the row already selected.
    iListIndex = chosen;
    UpdateCaption();
    Change();
  }
  Refresh();
}

int32_t SmallPopupBlack::ShowMenu() {
  ::Window* w = ParentWindow();
  // The menu is added to the parent window once and kept, and its rows are rebuilt on every call.
  if (!menu) menu = w->Add<PopupMenu>();
  menu->Rows.clear();
  for (size_t i = 0; i < sRowTitle.size(); ++i) {
    const bool separator = sRowTitle[i] == "-";
    // Separators, and rows past the end of bRowEnabled, are disabled. Each row's tag is its index,
    // which is what ShowMenu returns.
    const bool enabled = !separator && i < bRowEnabled.size() && bRowEnabled[i];
    menu->AddRow(sRowTitle[i], static_cast<int>(i), enabled, static_cast<int32_t>(i) == iListIndex);
  }

  // Place the menu so the selected row lies over the control: 19 pixels
  // per row and 13 per separator above it. An index past the last row is
  // placed as the last row.
  const int32_t selected = std::min(iListIndex, ListCount() - 1);
  int32_t separators = 0;
  for (int32_t i = 0; i <= selected; ++i) {
    if (sRowTitle[i] == "-") ++separators;
  }
  int32_t above = selected - separators;
  // With no selection (-1), above is -1 and both counts become 0, so the menu opens one pixel
  // above the control's top.
  if (above < 0) above = separators = 0;
  // Example: rows A, -, B, C with C selected give separators 1 and above 2. The menu's top is then
  // 38 + 13 + 1 = 52 pixels above the control's top (window top plus control top).
  const int32_t top = Top() + w->Top() - 19 * above - 13 * separators - 1;
  const int32_t left = std::max(w->Left(), Left() + w->Left() - 18);

  const int row = menu->PopUp(left, top);
  if (row < 0 || static_cast<size_t>(row) >= menu->Rows.size()) return -1;
  return menu->Rows[row].Tag;
}

void SmallPopupBlack::Event_Paint(::Graphics& g) {
  if (!Visible()) return;
  retinaMultiple = RetinaSupport::GetRetinaMultiple(g);
  // The first paint always renders because pBuffer is null. After that, a change of enabled state
  // or backing scale renders again.
  if (bEnabled != Enabled() || !pBuffer || retinaMultiple != lastRetinaMultiple) {
    Render();
    bEnabled = Enabled();
  }
  lastRetinaMultiple = retinaMultiple;
  DrawingHelpers::DrawBackingBuffer(g, pBuffer, retinaMultiple);  // none when too small
}

void SmallPopupBlack::Render() {
  const int32_t m = retinaMultiple;
  pBuffer = BlackCapsule::Buffer(pBuffer, Width(), Height(), m, kMinHeight);
  bEnabled = Enabled();
  if (!pBuffer) return;
  const int32_t w = pBuffer->Width();
  const int32_t h = pBuffer->Height();
  ::Graphics& g = pBuffer->Graphics();

  // The owner's PaintBuffer draws over the body but under the outlines and focus ring.
  BlackCapsule::DrawBody(g, w, h, bPressed);
  PaintBuffer(g);
  BlackCapsule::DrawOutlines(g, w, h, Color::FromHex(0x111111));
  if (HasFocus && Enabled()) BlackCapsule::DrawFocusRing(g, w, h);

  // The arrow glyph: white where its mask is dark. A thin divider fades
  // out towards both ends left of two small triangles.
  int32_t arrowWidth = 0;
  // The glyph is h wide and h - 2 tall. Its mask starts all white, so nothing shows; the divider's
  // grey middle and the black triangles then make those parts show.
  if (PicturePtr a = Picture::Make(h, h - 2)) {
    arrowWidth = a->Width();
    if (PicturePtr mask = a->Mask()) {
      ::Graphics& mg = mask->Graphics();
      mg.ForeColor = Color::FromHex(0xFFFFFF);
      mg.FillRect(0, 0, a->Width(), a->Height());
      PicturePtr divider = VozovOvuzEffectsLibrary::GradientWipe(
          1, a->Height(), true,
          {Color::FromHex(0xFFFFFF), Color::FromHex(0x3F3F3F), Color::FromHex(0xFFFFFF)});
      if (divider) mg.DrawPicture(divider, 1, 0);
      const int32_t cx = ToInt32(a->Width() / 2.0 - 3 * m);
      const int32_t cy = ToInt32(a->Height() / 2.0 + m);
      mg.ForeColor = Color::FromHex(0x000000);
      // Example with m = 1 and h = 22: the glyph is 22 by 20, cx is 8 and cy is 11. The upper
      // triangle has its base at y 10 from x 8 to 12 and its tip at (10, 6); the lower one mirrors
      // it below.
      mg.FillPolygon({0, cx, cy - m, cx + 4 * m, cy - m, cx + 2 * m, cy - 5 * m});
      mg.FillPolygon({0, cx, cy + m, cx + 4 * m, cy + m, cx + 2 * m, cy + 5 * m});
    }
    g.DrawPicture(a, w - a->Width(), ToInt32(h / 2.0 - a->Height() / 2.0 - 1));
  }

  g.TextFont = "";
  g.Bold = false;
  g.TextSize = BlackCapsule::CaptionTextSize(h, m);
  g.ForeColor = Color::FromHex(0xFFFFFF);
  const int32_t x = ToInt32(h / 2.0);
  const int32_t y = ToInt32(h / 2.0 - g.TextHeight() / 2 + g.TextAscent() - 1);
  // The caption starts half the height in, past the rounded end, and is limited to the width left
  // before the arrow. A buffer too narrow for that draws no caption.
  const int32_t room = (w - arrowWidth) - x;
  if (room > 0) g.DrawString(sCaption, x, y, room, true);

  BlackCapsule::FillMask(*pBuffer, Enabled());
}

bool SmallPopupBlack::Event_MouseDown(int, int) {
  SetFocus();
  Push();
  return true;
}

bool SmallPopupBlack::Event_KeyDown(const std::string& key) {
  // The owner's KeyDown sees every key first. Space, Return and Enter ("\x03") open the menu only
  // when the owner declines the key.
  if (KeyDown(key)) return true;
  if (key == " " || key == "\r" || key == "\x03") {
    Push();
    return true;
  }
  return false;
}

void SmallPopupBlack::Event_GotFocus() {
  HasFocus = true;
  Render();
  Refresh();
}

void SmallPopupBlack::Event_LostFocus() {
  HasFocus = false;
  Render();
  Refresh();
}
