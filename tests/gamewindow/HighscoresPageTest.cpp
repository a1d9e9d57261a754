// The highscores page: the column texts of each set, the table as drawn,
// adding a finished game under a name, Reset and More Info.

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <map>

#include "controls/SelectAllEditField.h"
#include "framework/Application.h"
#include "framework/Date.h"
#include "gamewindow/PagesTestSupport.h"
#include "storage/EasyPreferenceManager.h"

namespace {

using Texts = std::array<std::string, 4>;

HighscoreEntry Entry(std::string name, int32_t score, std::string size, int32_t level, double date,
                     int32_t gt, int32_t lines) {
  HighscoreEntry e;
  e.name = std::move(name);
  e.score = score;
  e.size = std::move(size);
  e.level = level;
  e.date = date;
  e.gt = gt;
  e.Lines = lines;
  return e;
}

TEST(HighscoreTexts, ColumnsBySet) {
  const double day = 3900000000.0;
  const std::string shown = Date(day).ShortDate();
  ASSERT_FALSE(shown.empty());
  struct Row {
    HighscoreEntry entry;
    int32_t set;
    Texts texts;
  };
  // clang-format off
  const Row rows[] = {
      {Entry("Ann", 1200, "20x20", 3, day, 7200, 12),    0, {"1. Ann", "20x20", "3", "1200"}},
      {Entry("Ann", 1200, "",      0, day, 7200, 12),    0, {"1. Ann", "", "", "1200"}},
      {Entry("Ann", 0,    "16x16", 1, day, 7200, 12),    0, {"1. Ann", "16x16", "1", ""}},
      {Entry("Ann", 1200, "20x20", 3, day, 7200, 12),    1, {"1. Ann", shown, "12", "1200"}},
      {Entry("Ann", 1200, "20x20", 3, 0,   7200, 0),     1, {"1. Ann", "", "", "1200"}},
      {Entry("Ann", 1200, "20x20", 3, day, 7200, 12),    2, {"1. Ann", "2m", "6", "1200"}},
      {Entry("Ann", 1200, "20x20", 3, day, 7200, 15),    2, {"1. Ann", "2m", "7.5", "1200"}},
      {Entry("Ann", 1200, "20x20", 3, day, 10800, 5),    2, {"1. Ann", "3m", "1.67", "1200"}},
      {Entry("Ann", 1200, "20x20", 3, day, 7200, 1),     2, {"1. Ann", "2m", "0.5", "1200"}},
      {Entry("Ann", 1200, "20x20", 3, day, 36000, 1),    2, {"1. Ann", "10m", "0.1", "1200"}},
      {Entry("Ann", 1200, "20x20", 3, day, 7200000, 1),  2, {"1. Ann", "1d 9h 20m", "0", "1200"}},
      {Entry("Ann", 1200, "20x20", 3, day, 7200, 0),     2, {"1. Ann", "2m", "", "1200"}},
      {Entry("Ann", 1200, "20x20", 3, day, 0,    12),    2, {"1. Ann", "", "", "1200"}},
      {Entry("Ann", 1200, "20x20", 3, day, 230520, 90),  2, {"1. Ann", "1h 4m 2s", "1.41", "1200"}},
      {Entry("Ann", 1200, "20x20", 3, day, 7200, 12),    7, {"1. Ann", "20x20", "3", "1200"}},
      {Entry("Ann", 1200, "20x20", 3, day, 7200, 12),   -1, {"1. Ann", "20x20", "3", "1200"}},
      {Entry("<b>Bo</b> &amp;", 5, "24x24", 2, day, 0, 0), 0, {"1. <b>Bo</b> &amp;", "24x24", "2", "5"}},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << "set " << row.set << ", gt " << row.entry.gt << ", lines " << row.entry.Lines);
    EXPECT_EQ(winGame::HighscoreRowTexts(row.entry, 1, row.set), row.texts);
  }
  EXPECT_EQ(winGame::HighscoreRowTexts(Entry("Cy", 9, "", 0, 0, 0, 0), 101, 0)[0], "101. Cy");
}

class HighscoresPage : public PagesTest {
 protected:
  int32_t W() const { return win->cHighscore->Width(); }
  int32_t Scale() const { return static_cast<int32_t>(scale); }

  // Where the rows' baselines fall (points): every row whose baseline
  // lies within a table of height h, and the one after the last.
  struct RowPlaces {
    std::vector<double> baselines;
    double next = 0, ascent = 0, descent = 0;
  };
  RowPlaces Rows(int32_t h) {
    Graphics& g = win->cHighscore->Graphics();
    g.TextFont.clear();
    g.Bold = false;
    g.TextSize = 11;
    RowPlaces rows;
    double b = 2 * g.TextHeight() + 4;
    g.TextSize = 13;
    rows.ascent = g.TextAscent();
    rows.descent = g.TextHeight() - g.TextAscent();
    for (size_t i = 0; i < HighscoreManager::dEntry.size() && b <= h; ++i) {
      rows.baselines.push_back(b);
      b += g.TextHeight();
    }
    rows.next = b;
    return rows;
  }

  // The backing pixels of one row's band, from its ascent to its baseline.
  QRect RowBand(const RowPlaces& rows, size_t i, int x, int w) const {
    const int m = Scale();
    const int top = static_cast<int>((rows.baselines[i] - rows.ascent) * m);
    const int bottom = static_cast<int>(rows.baselines[i] * m);
    return QRect(x, top, w, bottom - top + 1);
  }

  // The top of the rows' area, below the header's rule.
  int FirstRowTop() {
    Graphics& g = win->cHighscore->Graphics();
    g.TextSize = 11;
    const double th = g.TextHeight();
    const int ruleY = ToInt32(2 * th - g.TextAscent());
    return (ruleY + 3) * Scale();
  }
};

TEST_F(HighscoresPage, AFinishedGameIsAddedUnderTheProposedName) {
  FillTable(5);
  PreferenceVariables::sUserName = "Mira";
  StartGame(1, 0);
  Board().score = 99999;
  Board().linesCleared = 9;
  win->ShowHighscores(true);
  EXPECT_EQ(win->overlayPage->Value(), winGame::PageHighscores);
  EXPECT_EQ(win->cOverlayTitle->Text(), "Highscores");
  EXPECT_TRUE(win->editAddScore->Visible());
  EXPECT_TRUE(win->cCurrentScore->Visible());
  EXPECT_FALSE(win->btnClear->Visible());
  EXPECT_EQ(win->editAddScore->Text(), "Mira");
  EXPECT_EQ(win->btnOK2->Caption(), "Add");
  EXPECT_TRUE(Focused(win->btnOK2));
  EXPECT_EQ(win->cHighscore->Height(), 156);
  EXPECT_EQ(win->editAddScore->Top() - win->cHighscore->Top(), 156);
  EXPECT_EQ(win->editAddScore->Top(), win->cCurrentScore->Top());

  Key(Qt::Key_Return, "\r");
  ASSERT_EQ(HighscoreManager::dEntry.size(), 6u);
  const HighscoreEntry& added = HighscoreManager::dEntry[1];
  EXPECT_EQ(added.name, "Mira");
  EXPECT_EQ(added.score, 99999);
  EXPECT_EQ(added.Lines, 9);
  EXPECT_EQ(added.size, "16x16");
  EXPECT_TRUE(added.isNew && added.user);
  // The page is now the list, with the list's buttons.
  EXPECT_FALSE(win->editAddScore->Visible());
  EXPECT_TRUE(win->btnClear->Visible());
  EXPECT_EQ(win->btnClear->Caption(), "Reset");
  EXPECT_EQ(win->btnMoreInfo->Caption(), "More Info");
  EXPECT_EQ(win->btnOK2->Caption(), "OK");
  EXPECT_EQ(win->cHighscore->Height(), 183);
  EXPECT_TRUE(win->bHighscoreToNewGameOnOK);
  // OK now goes on to a new game, also when the list is opened later.
  Click(win->btnOK2, 5, 5);
  EXPECT_EQ(win->overlayPage->Value(), winGame::PageNewGameSetup);
  win->HideOverlay();
  Click(win->btnHighscoresSmall, 5, 5);
  Click(win->btnOK2, 5, 5);
  EXPECT_EQ(win->overlayPage->Value(), winGame::PageNewGameSetup);
  EXPECT_TRUE(win->cOverlay->Visible());
}

TEST_F(HighscoresPage, AnEmptyNameAddsAnonymousAndKeepsTheEmptyText) {
  StartGame();
  Board().score = 500;
  win->ShowHighscores(true);
  win->editAddScore->SetText("");
  Click(win->btnOK2, 5, 5);
  ASSERT_EQ(HighscoreManager::dEntry.size(), 1u);
  EXPECT_EQ(HighscoreManager::dEntry[0].name, "Anonymous");
  EXPECT_EQ(PreferenceVariables::sUserName, "");
  // A name the field keeps as typed, markup and all, at most 15 characters.
  Board().score = 600;
  win->ShowHighscores(true);
  win->editAddScore->SetText("<i>Zed</i> & co. and more");
  EXPECT_EQ(win->editAddScore->Text(), "<i>Zed</i> & co");
  Click(win->btnOK2, 5, 5);
  EXPECT_EQ(HighscoreManager::dEntry[0].name, "<i>Zed</i> & co");
  EXPECT_FALSE(HighscoreManager::dEntry[1].isNew);
}

TEST_F(HighscoresPage, OKFromTheToolbarClosesAndLeavesTheGamePaused) {
  StartGame();
  Click(win->btnHighscoresSmall, 5, 5);
  EXPECT_TRUE(win->bPaused);
  EXPECT_FALSE(win->editAddScore->Visible());
  Click(win->btnOK2, 5, 5);
  EXPECT_FALSE(win->cOverlay->Visible());
  EXPECT_TRUE(win->bPaused);
}

TEST_F(HighscoresPage, ResetAsksFirstAndCancelKeepsTheTable) {
  FillTable(3);
  for (bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "confirmed" : "cancelled");
    DialogRecord dialog;
    AnswerDialogs(dialog, [confirm](MessageDialog& d) {
      return confirm ? &d.ActionButton : &d.CancelButton;
    });
    win->ShowHighscores(false);
    Click(win->btnClear, 5, 5);
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_EQ(dialog.message, "Are you sure you want to clear out the highscores?");
    EXPECT_EQ(dialog.explanation, "This can not be undone.");
    EXPECT_EQ(dialog.action, "Clear");
    EXPECT_TRUE(dialog.cancelVisible);
    EXPECT_EQ(HighscoreManager::dEntry.size(), confirm ? 0u : 3u);
  }
  // The emptied table shows its header and rule alone.
  const QImage table = Shown(win->cHighscore);
  EXPECT_FALSE(
      LightBox(table, 0x60, QRect(0, FirstRowTop(), table.width(), table.height() - FirstRowTop()))
          .isValid());
  EXPECT_TRUE(LightBox(table, 0xA0).isValid());
}

TEST_F(HighscoresPage, MoreInfoStepsThroughTheThreeSets) {
  struct Row {
    int32_t before, after;
  };
  // clang-format off
  const Row rows[] = {{0, 1}, {1, 2}, {2, 0}, {3, 1}, {-4, 1}, {1000, 1}};
  // clang-format on
  win->ShowHighscores(false);
  for (const Row& row : rows) {
    PreferenceVariables::iHighscoreInfoSet = row.before;
    Click(win->btnMoreInfo, 5, 5);
    EXPECT_EQ(PreferenceVariables::iHighscoreInfoSet, row.after) << "from " << row.before;
  }
}

// Every date of the century fits the Date column whole, with a gap before
// the Lines figure, in every locale there is, and in figures every font
// draws.
TEST_F(HighscoresPage, EveryDateOfTheCenturyFitsItsColumnWithAGap) {
  constexpr double kGap = 5;  // points clear before the next column
  constexpr double kDay = 86400;
  constexpr double kFirstNoon = 35064 * kDay + kDay / 2;  // 1 January 2000
  const QDate first(2000, 1, 1);
  const int32_t x1 = ToInt32(W() * 0.45), x2 = ToInt32(W() * 0.65);
  StartGame();
  PreferenceVariables::iHighscoreInfoSet = 1;
  Graphics& g = win->cHighscore->Graphics();
  g.TextFont.clear();
  g.Bold = false;
  g.TextSize = 11;

  struct Widest {
    std::string locale, text;
    double width = 0, day = 0;
  };
  std::vector<Widest> widest;
  std::map<std::string, double> widths;  // many locales share a form
  const QList<QLocale> locales =
      QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
  ASSERT_GT(locales.size(), 500);
  for (const QLocale& locale : locales) {
    const QString name = locale.language() == QLocale::C
                             ? QStringLiteral("C")
                             : QLocale::languageToCode(locale.language()) + u'_' +
                                   QLocale::scriptToCode(locale.script()) + u'_' +
                                   QLocale::territoryToCode(locale.territory());
    ASSERT_EQ(QLocale(name), locale) << name.toStdString();
    Widest w;
    w.locale = name.toStdString();
    Date::SetLocaleForTests(w.locale);
    std::string foreignDigits;
    auto measure = [&](const QDate& d) {
      const double day = kFirstNoon + static_cast<double>(first.daysTo(d)) * kDay;
      const std::string text = Date(day).ShortDate();
      for (const QChar c : QString::fromStdString(text)) {
        if (c.isDigit() && (c < u'0' || c > u'9')) foreignDigits = text;
      }
      auto known = widths.find(text);
      if (known == widths.end()) known = widths.emplace(text, g.StringWidth(text)).first;
      const double width = known->second;
      if (width > w.width) {
        w.width = width;
        w.day = day;
        w.text = text;
      }
    };
    // Field by field: the widest month, that month's widest day, then that
    // day's widest year. One field's digits do not change another's width,
    // and every day of the century in 624 locales takes minutes under the
    // sanitizers.
    auto widestSoFar = [&] {
      return first.addDays(static_cast<qint64>((w.day - kFirstNoon) / kDay));
    };
    for (int month = 1; month <= 12; ++month) measure(QDate(2000, month, 1));
    const int month = widestSoFar().month();
    for (int day = 2; day <= QDate(2000, month, 1).daysInMonth(); ++day) {
      measure(QDate(2000, month, day));
    }
    const int day = widestSoFar().day();
    for (int year = 2001; year <= 2099; ++year) {
      const QDate d(year, month, day);
      if (d.isValid()) measure(d);
    }
    EXPECT_LE(w.width + kGap, x2 - x1) << w.locale << ": " << w.text;
    EXPECT_EQ(foreignDigits, "") << w.locale;
    widest.push_back(w);
  }

  // Drawn, the widest dates stand whole in their column, clear of the Lines
  // figure.
  std::sort(widest.begin(), widest.end(),
            [](const Widest& a, const Widest& b) { return a.width > b.width; });
  for (size_t i = 0; i < 4; ++i) {
    const Widest& w = widest[i];
    SCOPED_TRACE(w.locale + ": " + w.text);
    Date::SetLocaleForTests(w.locale);
    HighscoreManager::LoadScores("");
    HighscoreManager::dEntry.push_back(Entry("Ann", 1200, "20x20", 3, w.day, 7200, 12));
    win->ShowHighscores(false);
    const QImage table = Shown(win->cHighscore);
    if (i == 0) SaveShot("page_highscores_widest_date");
    const QRect date =
        LightBox(table, 0x60, RowBand(Rows(win->cHighscore->Height()), 0, x1 - 2, x2 - x1 + 2));
    ASSERT_TRUE(date.isValid());
    // Not shortened: the ink is as wide as the text's advance but for its
    // side bearings.
    EXPECT_GE(date.width(), w.width - 5);
    EXPECT_LE(date.right(), x2 - kGap);
  }
}

class HighscoresDrawn : public HighscoresPage, public testing::WithParamInterface<int> {
 protected:
  HighscoresDrawn() { scale = GetParam(); }
};

TEST_P(HighscoresDrawn, ColumnsStandInPlaceAndRowsStopAtTheCanvasEdge) {
  const int m = GetParam();
  FillTable(101);
  HighscoreManager::dEntry[0].name = "Bartholomew-Montgomery the Third";
  HighscoreManager::dEntry[1].isNew = true;
  const Color highlight = Color::RGB(0x30, 0x80, 0xF0);
  SetHighlightColorForTests(highlight);
  StartGame();
  int listRows = 0;
  bool cutRowWouldShow = false;
  for (bool add : {false, true}) {
    for (int32_t set = 0; set < 3; ++set) {
      SCOPED_TRACE(testing::Message() << (add ? "add" : "list") << " mode, set " << set);
      PreferenceVariables::iHighscoreInfoSet = set;
      win->ShowHighscores(add);
      const QImage table = Shown(win->cHighscore);
      SaveShot("page_highscores_" + std::string(add ? "add" : "list") + "_set" +
               std::to_string(set) + "_scale" + std::to_string(m));
      ASSERT_EQ(table.height(), (add ? 156 : 183) * m);

      // Every row whose baseline lies on the canvas is there; below the
      // last one nothing is drawn, though the next would start there.
      const int nameW = W() / 3 * m;
      const RowPlaces rows = Rows(win->cHighscore->Height());
      ASSERT_GT(rows.baselines.size(), 7u);
      for (size_t i = 0; i < rows.baselines.size(); ++i) {
        EXPECT_TRUE(LightBox(table, 0x60, RowBand(rows, i, 0, nameW)).isValid()) << "row " << i;
      }
      const int below = static_cast<int>((rows.baselines.back() + rows.descent) * m) + 2 * m;
      cutRowWouldShow |= (rows.next - rows.ascent) * m < table.height() - 2 * m;
      EXPECT_FALSE(
          LightBox(table, 0x60, QRect(0, below, table.width(), table.height() - below)).isValid());
      if (!add) listRows = static_cast<int>(rows.baselines.size());
      if (add) {
        EXPECT_LT(static_cast<int>(rows.baselines.size()), listRows);
      }

      // The headers start at their columns; Score ends two points from the right.
      const int x1 = ToInt32(W() * 0.45) * m, x2 = ToInt32(W() * 0.65) * m;
      const int headerBottom = FirstRowTop() - 3 * m;
      const QRect second = LightBox(table, 0xA0, QRect(x1 - m, 0, x2 - x1 - 2 * m, headerBottom));
      ASSERT_TRUE(second.isValid());
      EXPECT_NEAR(second.left(), x1, 2 * m);
      const QRect third = LightBox(table, 0xA0, QRect(x2 - m, 0, 30 * m, headerBottom));
      ASSERT_TRUE(third.isValid());
      EXPECT_NEAR(third.left(), x2, 2 * m);
      const QRect score = LightBox(table, 0xA0, QRect(W() * m - 50 * m, 0, 50 * m, headerBottom));
      ASSERT_TRUE(score.isValid());
      EXPECT_LE(score.right(), (W() - 2) * m);
      EXPECT_GE(score.right(), (W() - 5) * m);
      // The middle columns of the first row start at their columns too.
      const QRect value1 = LightBox(table, 0x60, RowBand(rows, 0, x1 - m, x2 - x1 - m));
      ASSERT_TRUE(value1.isValid());
      EXPECT_NEAR(value1.left(), x1, 2 * m);

      // The long name is cut short before the next column.
      EXPECT_FALSE(
          LightBox(table, 0x60, RowBand(rows, 0, nameW + 2 * m, x1 - nameW - 3 * m)).isValid());

      // The new entry (the second row) in the highlight colour; the
      // player's own rows white, the others light grey.
      auto hasColour = [&](size_t row, QRgb colour) {
        const QRect band = RowBand(rows, row, 0, table.width());
        for (int y = band.top(); y <= band.bottom(); ++y) {
          for (int x = 0; x < table.width(); ++x) {
            if ((table.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
          }
        }
        return false;
      };
      EXPECT_TRUE(hasColour(1, highlight.ToArgb()));
      EXPECT_FALSE(hasColour(1, 0xFFFFFF));
      EXPECT_TRUE(hasColour(0, 0xFFFFFF));
      EXPECT_TRUE(hasColour(2, 0xCCCCCC));
      EXPECT_FALSE(hasColour(2, 0xFFFFFF));
    }
  }
  // In one of the modes, a row drawn past the edge would have shown.
  EXPECT_TRUE(cutRowWouldShow);
  // The score being added stands right-aligned in the add mode's canvas.
  Board().score = 4321;
  win->ShowHighscores(true);
  const QImage current = Shown(win->cCurrentScore);
  const QRect digits = LightBox(current, 0xE0);
  ASSERT_TRUE(digits.isValid());
  EXPECT_LE(digits.right(), (win->cCurrentScore->Width() - 2) * m);
  EXPECT_GE(digits.right(), (win->cCurrentScore->Width() - 5) * m);
  EXPECT_NEAR(digits.center().y(), current.height() / 2.0, 3 * m);
}

INSTANTIATE_TEST_SUITE_P(Scale, HighscoresDrawn, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                           return "x" + std::to_string(info.param);
                         });

}  // namespace
