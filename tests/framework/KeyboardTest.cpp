/*
 * Checks that ShiftKey returns the test override while one is set and, once nullopt clears it,
 * reads the offscreen keyboard again, where Shift is up.
 */
#include <gtest/gtest.h>

#include "framework/Keyboard.h"

TEST(Keyboard, ShiftKeyFollowsTheTestOverrideAndFallsBackToTheKeyboard) {
  // Nothing is held on the offscreen platform.
  EXPECT_FALSE(Keyboard::ShiftKey());
  Keyboard::SetShiftKeyForTests(true);
  EXPECT_TRUE(Keyboard::ShiftKey());
  Keyboard::SetShiftKeyForTests(false);
  EXPECT_FALSE(Keyboard::ShiftKey());
  Keyboard::SetShiftKeyForTests(std::nullopt);
  EXPECT_FALSE(Keyboard::ShiftKey());
}
