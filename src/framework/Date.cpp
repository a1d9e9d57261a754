#include "framework/Date.h"

#include <QDateTime>
#include <QLocale>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "framework/Clock.h"
#include "framework/StateReset.h"

namespace {

constexpr double kUnixTo1904 = 2082844800.0;
double gFixedNow = -1;
std::string gLocaleName;
[[maybe_unused]] const bool kReset = StateReset::Register([] { gLocaleName.clear(); });

// One piece of a numeric date: a field ('d', 'M' or 'y' with its width) or
// the text between fields.
struct Piece {
  char field = 0;
  int width = 0;
  QString text;
  bool hasWord = false;  // quoted text or a letter, not only punctuation
};

// The locale's short form split into fields and the text around them; a
// form that names the month or the weekday gives none.
std::vector<Piece> ShortFormPieces(const QLocale& locale) {
  const QString format = locale.dateFormat(QLocale::ShortFormat);
  std::vector<Piece> pieces;
  auto literal = [&]() -> Piece& {
    if (pieces.empty() || pieces.back().field != 0) pieces.push_back(Piece{});
    return pieces.back();
  };
  bool quoted = false;
  for (qsizetype i = 0; i < format.size();) {
    const QChar c = format[i];
    if (c == u'\'') {
      // Two quotes stand for one.
      if (i + 1 < format.size() && format[i + 1] == u'\'') {
        literal().text += c;
        i += 2;
        continue;
      }
      quoted = !quoted;
      ++i;
      continue;
    }
    if (quoted || (c != u'y' && c != u'M' && c != u'd')) {
      Piece& p = literal();
      p.text += c;
      if (quoted || c.isLetter()) p.hasWord = true;
      ++i;
      continue;
    }
    qsizetype run = 1;
    while (i + run < format.size() && format[i + run] == c) ++run;
    if (c != u'y' && run > 2) return {};
    pieces.push_back(Piece{static_cast<char>(c.unicode()), c == u'y' ? 2 : int(run), {}, false});
    i += run;
  }
  return pieces;
}

QString WithoutBlanks(const QString& text) {
  QString result;
  for (const QChar c : text) {
    if (!c.isSpace()) result += c;
  }
  return result;
}

// Latin digits, as every other figure of the game: a locale's own digits
// may be missing from the fonts installed and would then show as boxes.
QString Digits(int value, int width) {
  QString text = QString::number(value);
  while (text.size() < width) text.prepend(u'0');
  return text;
}

}  // namespace

Date::Date() {
  if (gFixedNow >= 0) {
    // Fixed time still moves with the virtual clock.
    totalSeconds_ = gFixedNow + static_cast<double>(Clock::NowMicros() / 1000000);
    return;
  }
  auto now = std::chrono::system_clock::now().time_since_epoch();
  totalSeconds_ = std::chrono::duration_cast<std::chrono::seconds>(now).count() + kUnixTo1904;
}

void Date::SetLocaleForTests(const std::string& name) {
  gLocaleName = name;
}

void Date::SetNowForTests(double totalSeconds) {
  gFixedNow = totalSeconds < 0 ? -1 : totalSeconds - Clock::NowMicros() / 1000000;
}

std::string Date::ShortDate() const {
  double unixSeconds = totalSeconds_ - kUnixTo1904;
  // Outside Qt's range gives the epoch rather than garbage.
  if (!(unixSeconds > -1e11 && unixSeconds < 1e11)) unixSeconds = 0;
  const QDate day = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(unixSeconds)).date();
  const QLocale locale =
      gLocaleName.empty() ? QLocale() : QLocale(QString::fromStdString(gLocaleName));
  std::vector<Piece> pieces = ShortFormPieces(locale);
  if (pieces.empty()) {
    pieces = {{'M', 2, {}, false},
              {0, 0, "/", false},
              {'d', 2, {}, false},
              {0, 0, "/", false},
              {'y', 2, {}, false}};
  }
  // The date must fit a narrow column: the year keeps two digits, blanks
  // beside a separator go, and a word before or after the numbers (a year
  // sign) is left out; a closing period stays.
  QString text;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Piece& p = pieces[i];
    switch (p.field) {
      case 'd':
        text += Digits(day.day(), p.width);
        break;
      case 'M':
        text += Digits(day.month(), p.width);
        break;
      case 'y':
        text += Digits(std::abs(day.year()) % 100, 2);
        break;
      default: {
        const bool between = i > 0 && i + 1 < pieces.size();
        const QString tight = WithoutBlanks(p.text);
        if (between) {
          text += tight.isEmpty() ? QStringLiteral(" ") : tight;
        } else if (!p.hasWord) {
          text += tight;
        }
        break;
      }
    }
  }
  return text.toStdString();
}
