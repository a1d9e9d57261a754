#pragma once

#include "framework/Timer.h"

// The short delay between the application's start and its update check.
class VersionCheckTimer : public Timer {
 public:
  static constexpr int kDelayMs = 1500;

  VersionCheckTimer();

 private:
  void Event_Action();
};
