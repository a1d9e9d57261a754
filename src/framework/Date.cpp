#include "framework/Date.h"

#include <QDateTime>
#include <QLocale>
#include <chrono>

#include "framework/Clock.h"

namespace {

constexpr double kUnixTo1904 = 2082844800.0;
double gFixedNow = -1;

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

void Date::SetNowForTests(double totalSeconds) {
  gFixedNow = totalSeconds < 0 ? -1 : totalSeconds - Clock::NowMicros() / 1000000;
}

std::string Date::ShortDate() const {
  double unixSeconds = totalSeconds_ - kUnixTo1904;
  // Outside Qt's range gives the epoch rather than garbage.
  if (!(unixSeconds > -1e11 && unixSeconds < 1e11)) unixSeconds = 0;
  QDateTime when = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(unixSeconds));
  return QLocale().toString(when.date(), QLocale::ShortFormat).toStdString();
}
