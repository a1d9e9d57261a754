/*
 * Tests Ticks and Timer under the virtual clock, where Clock::Advance moves time forward and fires
 * each timer falling due within it. Ticks count 60 per second from Clock::kTickOffset. Timers run
 * single, repeating or off, and fire in order of due time. The last test switches to real time
 * through RealTime. It checks that nested event loops inside one timer's action keep other timers
 * firing without running that action again.
 */
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "framework/Application.h"
#include "framework/Clock.h"
#include "framework/Timer.h"

namespace {

struct RealTime {
  RealTime() { Clock::UseRealTime(); }
  // The destructor puts back virtual time, so later tests keep control of the clock.
  ~RealTime() { Clock::UseVirtualTime(); }
};

}  // namespace

TEST(Ticks, NeverZeroAndAdvanceWithVirtualTime) {
  int32_t before = Ticks();
  EXPECT_GE(before, Clock::kTickOffset);
  Clock::Advance(1000);
  // 1000 ms is 60 ticks, and WaitTicks(10) adds exactly 10 more.
  EXPECT_EQ(Ticks() - before, 60);
  WaitTicks(10);
  EXPECT_EQ(Ticks() - before, 70);
}

TEST(Timer, SingleShotFiresOnceAndReadsBackOff) {
  Timer t;
  int fired = 0;
  t.Action.Bind([&] { ++fired; });
  t.SetPeriod(100);
  t.SetMode(Timer::kModeSingle);
  Clock::Advance(99);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(t.Mode(), Timer::kModeSingle);
  // The single-shot timer fires when its full period has passed, and then reads as off.
  Clock::Advance(1);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(t.Mode(), Timer::kModeOff);
  Clock::Advance(1000);
  EXPECT_EQ(fired, 1);
}

TEST(Timer, ModeReadsOffInsideSingleShotAction) {
  Timer t(50, Timer::kModeSingle);
  int modeSeen = -1;
  t.Action.Bind([&] { modeSeen = t.Mode(); });
  Clock::Advance(50);
  EXPECT_EQ(modeSeen, Timer::kModeOff);
}

TEST(Timer, RepeatingFiresEveryPeriodAndStops) {
  Timer t(116, Timer::kModeMultiple);
  std::vector<int64_t> at;
  int64_t start = Clock::NowMicros();
  t.Action.Bind([&] { at.push_back((Clock::NowMicros() - start) / 1000); });
  Clock::Advance(600);
  // In 600 ms a 116 ms timer fires five times, at each multiple up to 580.
  EXPECT_EQ(at, (std::vector<int64_t>{116, 232, 348, 464, 580}));
  t.SetMode(Timer::kModeOff);
  Clock::Advance(600);
  EXPECT_EQ(at.size(), 5u);
}

TEST(Timer, PeriodChangeWhileRunningRestartsFromNow) {
  Timer t(400, Timer::kModeMultiple);
  int64_t start = Clock::NowMicros();
  std::vector<int64_t> at;
  t.Action.Bind([&] { at.push_back((Clock::NowMicros() - start) / 1000); });
  Clock::Advance(300);
  // The new period counts from 300, so firings land at 400 and 500 within the 550 ms passed.
  t.SetPeriod(100);  // counts from 300
  Clock::Advance(250);
  EXPECT_EQ(at, (std::vector<int64_t>{400, 500}));
  t.SetPeriod(100);  // same period: no restart
  Clock::Advance(50);
  // The unchanged schedule fires again at 600 once time reaches it.
  EXPECT_EQ(at.back(), 600);
}

TEST(Timer, DueTimersFireInOrderOfDueTime) {
  std::vector<char> order;
  Timer a(30, Timer::kModeSingle), b(10, Timer::kModeSingle), c(20, Timer::kModeSingle);
  a.Action.Bind([&] { order.push_back('a'); });
  b.Action.Bind([&] { order.push_back('b'); });
  c.Action.Bind([&] { order.push_back('c'); });
  Clock::Advance(100);
  // The timers fire by due time (b at 10, c at 20, a at 30), not in the order they were made.
  EXPECT_EQ(order, (std::vector<char>{'b', 'c', 'a'}));
}

TEST(Timer, MayBeStoppedAndDestroyedInsideItsOwnAction) {
  auto t = std::make_unique<Timer>(10, Timer::kModeMultiple);
  int fired = 0;
  t->Action.Bind([&] {
    ++fired;
    t->SetMode(Timer::kModeOff);
    // After the action frees its own timer, Advance must not touch that timer again.
    t.reset();
  });
  Clock::Advance(100);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(t, nullptr);
}

TEST(Timer, WaitTicksDelaysTimersUntilTheNextAdvance) {
  Timer t(50, Timer::kModeSingle);
  int fired = 0;
  t.Action.Bind([&] { ++fired; });
  // Six ticks is 100 ms; the timer due at 50 waits until Advance serves it.
  WaitTicks(6);  // 100 ms pass without serving events
  EXPECT_EQ(fired, 0);
  Clock::Advance(0);
  EXPECT_EQ(fired, 1);
}

TEST(Timer, ALateClockFiresEachTimerThatLongAfterItFallsDueAndKeepsItsBeat) {
  Timer t(100, Timer::kModeMultiple);
  std::vector<int64_t> at;
  t.Action.Bind([&] { at.push_back(Clock::NowMicros()); });
  const int64_t start = Clock::NowMicros();
  // With 7000 microseconds of lateness, each firing comes 7 ms after it falls due at 100, 200 and
  // 300. So nothing fires by 106, and the third firing lands at 307 ms.
  Clock::SetTimerLatenessForTests(7000);
  Clock::Advance(106);
  EXPECT_TRUE(at.empty());
  Clock::Advance(1);
  Clock::Advance(200);
  // A repeating timer falls due a period after it last fell due.
  EXPECT_EQ(at, (std::vector<int64_t>{start + 107000, start + 207000, start + 307000}));
  Clock::SetTimerLatenessForTests(0);
}

// A dialog, a pop-up menu or DoEvents inside one timer's action runs a
// nested event loop; the other timers must go on firing in it. The timer
// whose action is running waits until its action is over.
TEST(Timer, OthersKeepFiringInANestedLoopInsideAnAction) {
  using NestedLoop = std::function<void(const bool& done)>;
  const struct {
    const char* name;
    NestedLoop run;
  } loops[] = {
      {"modal loop",
       [](const bool& done) {
         QEventLoop loop;
         QTimer poll;
         QObject::connect(&poll, &QTimer::timeout, [&] {
           if (done) loop.quit();
         });
         poll.start(1);
         loop.exec();
       }},
      {"DoEvents",
       [](const bool& done) {
         while (!done) Application::DoEvents();
       }},
  };
  for (const auto& kind : loops) {
    RealTime real;
    // The outer timer falls due every millisecond. The awaited timer fires once at 20 ms, and only
    // if timers are served inside the nested loop.
    Timer outer(1, Timer::kModeMultiple);
    Timer awaited(20, Timer::kModeSingle);
    int entries = 0;
    bool inside = false, reentered = false, fired = false, gaveUp = false, done = false;
    // Only a stalled scheduler lets this fire: the test then fails instead
    // of hanging.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [&] { gaveUp = done = true; });
    // Ten seconds of real time before giving up.
    giveUp.start(10000);
    awaited.Action.Bind([&] { fired = done = true; });
    outer.Action.Bind([&] {
      // Set if the outer action runs again while its nested loop is still running.
      reentered = reentered || inside;
      // The second entry, after the nested loop has returned, switches the outer timer off.
      if (++entries > 1) {
        outer.SetMode(Timer::kModeOff);
        return;
      }
      inside = true;
      kind.run(done);
      inside = false;
    });
    while (entries < 2 && !gaveUp) Application::DoEvents();
    EXPECT_TRUE(fired) << kind.name;
    EXPECT_FALSE(gaveUp) << kind.name;
    EXPECT_FALSE(reentered) << kind.name;
    EXPECT_EQ(entries, 2) << kind.name;  // the outer timer goes on afterwards
  }
}
