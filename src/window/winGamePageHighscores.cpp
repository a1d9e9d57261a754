// The highscores page: the table in three column sets, and after a game
// the field that puts it into the table under a name.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "board/GameCanvas.h"
#include "board/Globals.h"
#include "controls/SelectAllEditField.h"
#include "controls/cButtonBlack.h"
#include "effects/DrawingHelpers.h"
#include "framework/Application.h"
#include "framework/Canvas.h"
#include "framework/Date.h"
#include "framework/Graphics.h"
#include "framework/MessageDialog.h"
#include "framework/Numbers.h"
#include "framework/PagePanel.h"
#include "storage/HighscoreManager.h"
#include "storage/PreferenceVariables.h"
#include "storage/StrLong.h"
#include "window/winGame.h"

namespace {

// The set of columns shown; a value the page does not know shows the first.
int32_t ShownSet() {
  const int32_t set = PreferenceVariables::iHighscoreInfoSet;
  return set >= 0 && set <= 2 ? set : 0;
}

const char* const kHeaders[3][4] = {{"Name", "Board", "Level", "Score"},
                                    {"Name", "Date", "Lines", "Score"},
                                    {"Name", "Duration", "LPM", "Score"}};

// The same hue a little darker; never below black.
Color Darkened(Color c) {
  return Color::HSV(c.Hue(), c.Saturation(), std::max(0.0, c.Value() - 0.2));
}

// A column's text, elided onto one line at width when a width is given.
void DrawShadowed(Graphics& g, const std::string& text, double x, double baseline, Color c,
                  double width = 0) {
  DrawingHelpers::DrawShadowedString(g, text, x, baseline, c, Color::FromHex(0x000000), 1, width,
                                     true);
}

}  // namespace

std::array<std::string, 4> winGame::HighscoreRowTexts(const HighscoreEntry& e, int32_t n,
                                                      int32_t set) {
  std::array<std::string, 4> texts{Str(n) + ". " + e.name, "", "", StrLong(e.score)};
  switch (set) {
    case 1:
      if (ToInt32(e.date) != 0) texts[1] = Date(e.date).ShortDate();
      if (e.Lines != 0) texts[2] = StrLong(e.Lines);
      break;
    case 2:
      if (e.gt != 0) texts[1] = Globals::TicksToTime(e.gt);
      if (e.Lines != 0 && e.gt != 0) texts[2] = LinesPerMinuteText(e.Lines, e.gt);
      break;
    default:
      texts[1] = e.size;
      if (e.level != 0) texts[2] = StrLong(e.level);
      break;
  }
  return texts;
}

std::string winGame::LinesPerMinuteText(int32_t lines, int32_t ticks) {
  const double perMinute = static_cast<double>(lines) / (static_cast<double>(ticks) / 60 / 60);
  if (!std::isfinite(perMinute)) return "";
  // Two decimals at most, no trailing zeros or point, and a zero before the
  // point of a value below one.
  const double hundredths = std::round(std::fabs(perMinute) * 100);
  if (hundredths > 9e15) return "";
  const auto whole = static_cast<int64_t>(hundredths) / 100;
  const auto cents = static_cast<int64_t>(hundredths) % 100;
  // Appended, not a literal + string: GCC 12 at -O3 takes that insert for
  // an overlapping copy (-Wrestrict).
  std::string text;
  if (perMinute < 0 && hundredths > 0) text += '-';
  text += Str(whole);
  if (cents != 0) {
    text += '.';
    text += static_cast<char>('0' + cents / 10);
    if (cents % 10 != 0) text += static_cast<char>('0' + cents % 10);
  }
  return text;
}

void winGame::ShowHighscores(bool add) {
  overlayPage->SetValue(PageHighscores);
  btnClear->SetVisible(!add);
  cCurrentScore->SetVisible(add);
  editAddScore->SetVisible(add);
  if (add) {
    cHighscore->SetHeight(editAddScore->Top() - cHighscore->Top());
    editAddScore->SetText(PreferenceVariables::sUserName);
    btnOK2->SetCaption("Add");
  } else {
    cHighscore->SetHeight(btnOK2->Top() - cHighscore->Top());
    btnOK2->SetCaption("OK");
  }
  ShowOverlay("Highscores");
  // The field selects its text on taking the focus; the button then keeps the
  // focus, so Return adds the score under the proposed name at once.
  if (add) editAddScore->SetFocus();
  btnOK2->SetFocus();
}

void winGame::btnOK2_Action() {
  if (editAddScore->Visible()) {
    const std::string text = editAddScore->Text();
    PreferenceVariables::sUserName = text;
    HighscoreManager::AddScore(text.empty() ? "Anonymous" : text, *GameView);
    ShowHighscores(false);
    bHighscoreToNewGameOnOK = true;
    Refresh();
    return;
  }
  // Once a score was added this run, OK leads on to the next game; it stays
  // so for the rest of the run, not only for that one game.
  if (bHighscoreToNewGameOnOK) {
    ShowNewGame();
  } else {
    HideOverlay();
  }
}

void winGame::btnClear_Open() {
  btnClear->SetCaption("Reset");
}

void winGame::btnClear_Action() {
  MessageDialog dialog;
  dialog.Message = "Are you sure you want to clear out the highscores?";
  dialog.Explanation = "This can not be undone.";
  dialog.CancelButton.Visible = true;
  dialog.ActionButton.Caption = "Clear";
  if (dialog.ShowModal() != &dialog.ActionButton) return;
  HighscoreManager::LoadScores("");
  Refresh();
}

void winGame::btnMoreInfo_Open() {
  btnMoreInfo->SetCaption("More Info");
}

void winGame::btnMoreInfo_Action() {
  const int32_t next = ShownSet() + 1;
  PreferenceVariables::iHighscoreInfoSet = next > 2 ? 0 : next;
  Refresh();
}

void winGame::cCurrentScore_Paint(Graphics& g) {
  const std::string text = Str(GameView->score);
  g.TextFont.clear();
  g.TextSize = 14;
  g.Bold = true;
  const int32_t x = ToInt32(g.Width() - g.StringWidth(text) - 2);
  const int32_t y = IntDiv(ToInt32(g.Height() - g.TextHeight()), 2) + ToInt32(g.TextAscent());
  DrawShadowed(g, text, x, y, Color::FromHex(0xFFFFFF));
}

void winGame::cHighscore_Paint(Graphics& g) {
  const int32_t W = g.Width();
  const int32_t H = g.Height();
  const int32_t set = ShownSet();
  const int32_t x0 = 2;
  const int32_t x1 = ToInt32(W * 0.45);
  const int32_t x2 = ToInt32(W * 0.65);

  g.TextFont.clear();
  g.Bold = false;
  g.TextSize = 11;
  const double th = g.TextHeight();
  const Color headerColour = Color::FromHex(0xCCCCCC);
  const int32_t headerX[] = {x0, x1, x2};
  for (int32_t c = 0; c < 3; ++c) DrawShadowed(g, kHeaders[set][c], headerX[c], th, headerColour);
  DrawShadowed(g, kHeaders[set][3], ToInt32((W - 2) - g.StringWidth(kHeaders[set][3])), th,
               headerColour);

  const int32_t ruleY = ToInt32(2 * th - g.TextAscent());
  DrawingHelpers::DrawEtchedRule(g, 2, W - 4, ruleY + 1);

  double b = 2 * th + 4;
  int32_t n = 0;
  for (const HighscoreEntry& e : HighscoreManager::dEntry) {
    ++n;
    g.TextSize = 13;
    // The list is not scrolled: rows below the canvas are left out.
    if (b > H) break;
    const Color c = e.isNew  ? HighlightColor()
                    : e.user ? Color::FromHex(0xFFFFFF)
                             : Color::FromHex(0xCCCCCC);
    const std::array<std::string, 4> texts = HighscoreRowTexts(e, n, set);
    DrawShadowed(g, texts[0], 2, b, c, ToInt32(W / 3.0));
    const int32_t s = ToInt32(W - g.StringWidth(texts[3]) - 2);
    DrawShadowed(g, texts[3], s, b, c);

    g.TextSize = 11;
    const Color dark = Darkened(c);
    if (!texts[1].empty()) DrawShadowed(g, texts[1], x1, b, dark, x2 - x1);
    if (!texts[2].empty() && s > x2) DrawShadowed(g, texts[2], x2, b, dark, s - x2);

    g.TextSize = 13;
    b += g.TextHeight();
  }
}
