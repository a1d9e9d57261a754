// The about page: name and version, the maker, the homepage as a link and
// the rules of play.

#include <algorithm>
#include <string>

#include "controls/cButtonBlack.h"
#include "effects/DrawingHelpers.h"
#include "framework/AppInfo.h"
#include "framework/Canvas.h"
#include "framework/CutToCharacters.h"
#include "framework/Graphics.h"
#include "framework/Numbers.h"
#include "framework/PagePanel.h"
#include "framework/ShowURL.h"
#include "storage/Homepage.h"
#include "storage/PreferenceVariables.h"
#include "window/winGame.h"

namespace {

bool InLink(const winGame& w, int32_t x, int32_t y) {
  return x >= w.AboutURLX && x <= w.AboutURLX + w.AboutURLW && y >= w.AboutURLY &&
         y <= w.AboutURLY + w.AboutURLH;
}

}  // namespace

void winGame::ShowInfo() {
  // Shown once, the page no longer opens by itself at start-up.
  PreferenceVariables::bShowRulesAtStartup = false;
  overlayPage->SetValue(PageAbout);
  ShowOverlay("About");
  btnOK1->SetFocus();
}

void winGame::cInfo_Paint(Graphics& g) {
  // The homepage may come from the update file: shown as downloaded text
  // is, though the link opens the whole address.
  const std::string lines[] = {
      std::string(AppInfo::kName) + " v" + AppInfo::kShortVersion, "Made by Kelpmoor.",
      CutToCharacters(Globals::GetHomepage(), kMaxShownDownloadedCharacters)};
  const int32_t gw = g.Width();
  g.TextSize = 13;
  g.Bold = true;
  g.Underline = false;
  int32_t y = ToInt32(g.TextHeight());
  int32_t linkBaseline = y;
  for (size_t i = 0; i < 3; ++i) {
    const bool link = i == 2;
    if (link) g.Underline = true;
    const double width = g.StringWidth(lines[i]);
    const int32_t x = IntDiv(ToInt32(gw - width), 2);
    DrawingHelpers::DrawShadowedString(g, lines[i], x, y, Color::FromHex(0xFFFFFF));
    if (link) {
      AboutURLX = x;
      AboutURLY = ToInt32(y - g.TextAscent());
      AboutURLW = ToInt32(width);
      AboutURLH = ToInt32(g.TextHeight());
      linkBaseline = y;
    }
    g.TextSize = std::max(g.TextSize - 2, 9.0);
    const int32_t h = ToInt32(g.TextHeight());
    g.Bold = false;
    y += h;
  }
  g.Underline = false;
  DrawingHelpers::DrawEtchedRule(g, 2, gw - 4, linkBaseline + 7);
}

void winGame::cInfo_MouseMove(int32_t x, int32_t y) {
  if (InLink(*this, x, y)) {
    if (cInfo->MouseCursor() != ::MouseCursor::FingerPointer) {
      cInfo->SetMouseCursor(::MouseCursor::FingerPointer);
    }
  } else if (cInfo->MouseCursor() != ::MouseCursor::None) {
    cInfo->SetMouseCursor(::MouseCursor::None);
  }
}

bool winGame::cInfo_MouseDown(int32_t x, int32_t y) {
  if (!InLink(*this, x, y)) return false;
  ShowURL(Globals::GetHomepage());
  return true;
}

void winGame::btnOK1_Action() {
  HideOverlay();
}

void winGame::btnNewGame2_Action() {
  ShowNewGame();
}
