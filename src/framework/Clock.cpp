/*
 * Keeps the program's time, either a steady clock counted from start-up or a virtual microsecond
 * count that tests move by hand, derives ticks at 60 per second from it, and schedules Timer
 * objects. Arming a timer records its due time and a sequence number; the scheduler fires the
 * earliest due timer first, breaking ties by sequence. In real time a single precise QTimer wakes
 * the event loop for the next due timer. In virtual time nothing fires until Advance or
 * RunDueTimers runs due timers directly, moving virtual time to each due time in turn.
 */
#include "framework/Clock.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>
#include <vector>

#include "framework/Timer.h"

namespace {

bool gVirtual = false;
int64_t gVirtualNow = 0;
// Virtual timers fire this many microseconds after their due time, and virtual time jumps to that
// later moment.
int64_t gLateness = 0;  // virtual time only
const auto gStart = std::chrono::steady_clock::now();

}  // namespace

int64_t Clock::NowMicros() {
  if (gVirtual) return gVirtualNow;
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               gStart)
      .count();
}

int32_t Ticks() {
  // Example: 1.5 s is 1,500,000 µs, which gives 90 ticks plus the offset; the result is capped at
  // the int32 maximum instead of wrapping.
  int64_t ticks = Clock::kTickOffset + Clock::NowMicros() * 60 / 1000000;
  return static_cast<int32_t>(std::min<int64_t>(ticks, std::numeric_limits<int32_t>::max()));
}

double Microseconds() {
  return static_cast<double>(Clock::NowMicros());
}

void WaitTicks(int32_t n) {
  if (n <= 0) return;
  if (gVirtual) {
    // Rounds up, so one tick moves (1000000 + 59) / 60 = 16667 µs and never less than a sixtieth
    // of a second.
    gVirtualNow += (static_cast<int64_t>(n) * 1000000 + 59) / 60;
    return;
  }
  int32_t until = Ticks() + n;
  while (Ticks() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Every armed timer, fired earliest first. In the program one precise
// QTimer wakes the event loop for the next due timer. It is armed again
// before each action runs, so a nested event loop inside an action (a
// dialog, a pop-up menu, DoEvents) keeps the other timers going; a timer
// whose own action is running waits until it returns.
struct TimerScheduler {
  // Armed timers, in arming order; the running list holds timers whose action is still on the
  // stack, and NextDue skips those so a nested loop does not re-enter them.
  std::vector<Timer*> armed;
  std::vector<Timer*> running;
  // A later Arm gets a larger number, so among equal due times the earlier-armed timer fires
  // first.
  uint64_t nextSequence = 1;
  QTimer* driver = nullptr;

  static TimerScheduler& Get() {
    // Never destroyed, so timers that outlive main can still leave it.
    static TimerScheduler* instance = new TimerScheduler;
    return *instance;
  }

  bool IsRunning(const Timer* t) const {
    return std::find(running.begin(), running.end(), t) != running.end();
  }

  void Forget(Timer* t) {
    running.erase(std::remove(running.begin(), running.end(), t), running.end());
  }

  Timer* NextDue(int64_t limit) {
    Timer* best = nullptr;
    for (Timer* t : armed) {
      if (t->dueMicros_ > limit || IsRunning(t)) continue;
      if (!best || t->dueMicros_ < best->dueMicros_ ||
          (t->dueMicros_ == best->dueMicros_ && t->sequence_ < best->sequence_)) {
        best = t;
      }
    }
    return best;
  }

  void Fire(Timer* t, int64_t now) {
    if (t->mode_ == Timer::kModeSingle) {
      t->mode_ = Timer::kModeOff;
      t->Disarm();
    } else {
      // The next due time counts from the old one to keep a steady rhythm; when that has already
      // passed, missed periods are skipped. Example: period 10 ms, due at 100 ms, now 125 ms gives
      // 110, which has passed, so the next due time is 135 ms.
      int64_t next = t->dueMicros_ + int64_t{t->period_} * 1000;
      if (next <= now) next = now + int64_t{t->period_} * 1000;
      t->dueMicros_ = next;
      t->sequence_ = nextSequence++;
    }
    running.push_back(t);
    // Rescheduled before the action, so a nested event loop inside it still wakes for the other
    // timers.
    Reschedule();
    // The timer may be destroyed by its own handler (its destructor then
    // leaves the running list): touch nothing of it after.
    t->Action();
    // Lets the timer fire again later; if its action destroyed it, its destructor has already
    // taken it off the list and this erases nothing.
    Forget(t);
  }

  void StopAll() {
    for (Timer* t : armed) {
      t->mode_ = Timer::kModeOff;
      t->armed_ = false;
    }
    armed.clear();
    Reschedule();
  }

  void RunDue(int64_t limit) {
    const int64_t late = gVirtual ? gLateness : 0;
    // Bounded so a handler that keeps re-arming at zero delay cannot hang.
    for (int guard = 0; guard < 1000000; ++guard) {
      // With lateness L a timer qualifies only once its due time is at most limit − L. Example:
      // due at 1000 µs with L 500 is skipped when advancing to 1200, and fires when advancing to
      // 1600, with now set to 1500.
      Timer* t = NextDue(limit - late);
      if (!t) break;
      if (gVirtual && t->dueMicros_ + late > gVirtualNow) gVirtualNow = t->dueMicros_ + late;
      Fire(t, Clock::NowMicros());
    }
  }

  void Reschedule() {
    // In virtual time, or without a Qt application, no driver runs.
    if (gVirtual || !QCoreApplication::instance()) {
      if (driver) driver->stop();
      return;
    }
    if (!driver) {
      driver = new QTimer(QCoreApplication::instance());
      driver->setSingleShot(true);
      driver->setTimerType(Qt::PreciseTimer);
      QObject::connect(driver, &QTimer::timeout, [] {
        auto& s = TimerScheduler::Get();
        s.RunDue(Clock::NowMicros());
        s.Reschedule();
      });
    }
    Timer* next = NextDue(std::numeric_limits<int64_t>::max());
    if (!next) {
      driver->stop();
      return;
    }
    int64_t waitMicros = next->dueMicros_ - Clock::NowMicros();
    // Rounded up to whole milliseconds so the driver never wakes before the due time; an overdue
    // timer gives 0, and the clamp keeps the value within int.
    int waitMs = static_cast<int>(std::clamp<int64_t>((waitMicros + 999) / 1000, 0, 1 << 30));
    driver->start(waitMs);
  }
};

void Timer::Arm() {
  auto& s = TimerScheduler::Get();
  // Counts from now, so arming again restarts the full period.
  dueMicros_ = Clock::NowMicros() + int64_t{period_} * 1000;
  sequence_ = s.nextSequence++;
  if (!armed_) {
    s.armed.push_back(this);
    armed_ = true;
  }
  s.Reschedule();
}

void Timer::Disarm() {
  if (!armed_) return;
  auto& s = TimerScheduler::Get();
  s.armed.erase(std::remove(s.armed.begin(), s.armed.end(), this), s.armed.end());
  armed_ = false;
}

Timer::Timer() = default;

Timer::Timer(int periodMs, int mode) {
  SetPeriod(periodMs);
  SetMode(mode);
}

Timer::~Timer() {
  Disarm();
  TimerScheduler::Get().Forget(this);
}

void Timer::SetPeriod(int milliseconds) {
  // A period below 1 ms becomes 1 ms; an unchanged period does not re-arm, so a countdown in
  // progress keeps its due time.
  milliseconds = std::max(1, milliseconds);
  if (milliseconds == period_) return;
  period_ = milliseconds;
  if (mode_ != kModeOff) Arm();
}

void Timer::SetMode(int mode) {
  // Any other mode value counts as off.
  mode_ = (mode == kModeSingle || mode == kModeMultiple) ? mode : kModeOff;
  if (mode_ == kModeOff) {
    Disarm();
  } else {
    Arm();
  }
}

void Timer::Reset() {
  if (mode_ != kModeOff) Arm();
}

void Clock::UseVirtualTime() {
  gVirtual = true;
}

void Clock::UseRealTime() {
  gVirtual = false;
}

bool Clock::IsVirtual() {
  return gVirtual;
}

void Clock::AdvanceMicroseconds(int64_t microseconds) {
  if (!gVirtual || microseconds < 0) return;
  int64_t target = gVirtualNow + microseconds;
  TimerScheduler::Get().RunDue(target);
  // Time reaches the target even when no timer fired or the last one fired earlier.
  if (gVirtualNow < target) gVirtualNow = target;
}

void Clock::Advance(int64_t milliseconds) {
  AdvanceMicroseconds(milliseconds * 1000);
}

void Clock::AdvanceTicks(int32_t ticks) {
  AdvanceMicroseconds((static_cast<int64_t>(ticks) * 1000000 + 59) / 60);
}

void Clock::RunDueTimers() {
  auto& s = TimerScheduler::Get();
  s.RunDue(NowMicros());
  s.Reschedule();
}

void Clock::SetTimerLatenessForTests(int64_t microseconds) {
  gLateness = std::max<int64_t>(0, microseconds);
}

void Clock::RestartForTests() {
  // Only armed timers are turned off; an action that is running stays on the running list.
  TimerScheduler::Get().StopAll();
  gVirtualNow = 0;
  gLateness = 0;
}
