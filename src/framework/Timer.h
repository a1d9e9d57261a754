#pragma once

#include <cstdint>

#include "framework/Event.h"

// A timer on the program's clock. Mode 0 is off, 1 fires once (and reads
// back 0 from then on), 2 repeats. Setting the mode (re)starts it; a new
// period restarts a running timer. A timer may be stopped or destroyed from
// inside its own Action.
class Timer {
 public:
  static constexpr int kModeOff = 0;
  static constexpr int kModeSingle = 1;
  static constexpr int kModeMultiple = 2;

  Timer();
  Timer(int periodMs, int mode);
  virtual ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  int Period() const { return period_; }
  void SetPeriod(int milliseconds);
  int Mode() const { return mode_; }
  void SetMode(int mode);
  // Starts the count of the current period again from now.
  void Reset();

  Event<void()> Action;

 private:
  friend struct TimerScheduler;
  void Arm();
  void Disarm();

  int period_ = 1000;
  int mode_ = kModeOff;
  int64_t dueMicros_ = 0;
  uint64_t sequence_ = 0;
  bool armed_ = false;
};
