#include "framework/Date.h"

#include <QDateTime>
#include <QLocale>
#include <chrono>

#include "framework/Clock.h"
#include "framework/StateReset.h"

namespace {

constexpr double kUnixTo1904 = 2082844800.0;
double gFixedNow = -1;
std::string gLocaleName;
[[maybe_unused]] const bool kReset = StateReset::Register([] { gLocaleName.clear(); });

// The locale's short date format with the year cut to two digits, so a
// date fits a narrow column. Quoted text stays as it is.
QString NumericShortFormat(const QLocale& locale) {
  const QString format = locale.dateFormat(QLocale::ShortFormat);
  QString result;
  bool quoted = false;
  for (qsizetype i = 0; i < format.size();) {
    const QChar c = format[i];
    if (c == u'\'') quoted = !quoted;
    if (quoted || (c != u'y' && c != u'M' && c != u'd')) {
      result += c;
      ++i;
      continue;
    }
    qsizetype run = 1;
    while (i + run < format.size() && format[i + run] == c) ++run;
    // A month or weekday name: not a numeric form.
    if (c != u'y' && run > 2) return QStringLiteral("MM/dd/yy");
    result += c == u'y' ? QStringLiteral("yy") : format.mid(i, run);
    i += run;
  }
  return result;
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
  QDateTime when = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(unixSeconds));
  const QLocale locale =
      gLocaleName.empty() ? QLocale() : QLocale(QString::fromStdString(gLocaleName));
  return locale.toString(when.date(), NumericShortFormat(locale)).toStdString();
}
