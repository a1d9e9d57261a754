#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "framework/Clock.h"
#include "framework/Random.h"
#include "framework/StateReset.h"
#include "framework/Timer.h"
#include "framework/Window.h"

namespace {

// State of a module of some layer, registered as every module registers it.
int gModuleState = 0;
[[maybe_unused]] const bool kRegistered = StateReset::Register([] { gModuleState = 0; });

// A timer that outlives the tests, as one kept in module state does.
Timer gKeptTimer;
int gKeptTimerFired = 0;

// Each of the two tests below leaves everything changed behind; whichever
// runs second finds it all as a program finds it at start.
void FindFreshStateAndLeaveItChanged() {
  EXPECT_EQ(gModuleState, 0);
  EXPECT_EQ(Clock::NowMicros(), 0);
  EXPECT_EQ(gKeptTimer.Mode(), Timer::kModeOff);
  Random expected(20261214);
  EXPECT_EQ(Random::Default().Next32(), expected.Next32());
  EXPECT_EQ(QGuiApplication::queryKeyboardModifiers(), Qt::NoModifier);

  gModuleState = 42;
  Clock::Advance(5000);
  gKeptTimer.Action.Bind([] { ++gKeptTimerFired; });
  gKeptTimer.SetPeriod(10);
  gKeptTimer.SetMode(Timer::kModeMultiple);
  int before = gKeptTimerFired;
  Clock::Advance(20);
  EXPECT_EQ(gKeptTimerFired, before + 2);
  // A chord whose Ctrl is never let go, as Qt remembers it.
  Window w;
  w.Show();
  QTest::keyPress(w.Widget()->window()->windowHandle(), Qt::Key_Control, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::queryKeyboardModifiers(), Qt::ControlModifier);
}

}  // namespace

TEST(StateReset, FirstOfTwoTestsLeavingStateBehind) {
  FindFreshStateAndLeaveItChanged();
}

TEST(StateReset, SecondOfTwoTestsLeavingStateBehind) {
  FindFreshStateAndLeaveItChanged();
}
