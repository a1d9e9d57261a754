#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/Clock.h"
#include "framework/Timer.h"

TEST(Ticks, NeverZeroAndAdvanceWithVirtualTime) {
  int32_t before = Ticks();
  EXPECT_GE(before, Clock::kTickOffset);
  Clock::Advance(1000);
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
  t.SetPeriod(100);  // counts from 300
  Clock::Advance(250);
  EXPECT_EQ(at, (std::vector<int64_t>{400, 500}));
  t.SetPeriod(100);  // same period: no restart
  Clock::Advance(50);
  EXPECT_EQ(at.back(), 600);
}

TEST(Timer, DueTimersFireInOrderOfDueTime) {
  std::vector<char> order;
  Timer a(30, Timer::kModeSingle), b(10, Timer::kModeSingle), c(20, Timer::kModeSingle);
  a.Action.Bind([&] { order.push_back('a'); });
  b.Action.Bind([&] { order.push_back('b'); });
  c.Action.Bind([&] { order.push_back('c'); });
  Clock::Advance(100);
  EXPECT_EQ(order, (std::vector<char>{'b', 'c', 'a'}));
}

TEST(Timer, MayBeStoppedAndDestroyedInsideItsOwnAction) {
  auto t = std::make_unique<Timer>(10, Timer::kModeMultiple);
  int fired = 0;
  t->Action.Bind([&] {
    ++fired;
    t->SetMode(Timer::kModeOff);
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
  WaitTicks(6);  // 100 ms pass without serving events
  EXPECT_EQ(fired, 0);
  Clock::Advance(0);
  EXPECT_EQ(fired, 1);
}
