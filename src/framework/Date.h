#pragma once

#include <string>

// A moment as seconds since the start of 1904 (UTC), the epoch of the
// stored dates.
class Date {
 public:
  Date();  // now
  explicit Date(double totalSeconds) : totalSeconds_(totalSeconds) {}
  double TotalSeconds() const { return totalSeconds_; }
  // The day in the locale's short form.
  std::string ShortDate() const;

  // Tests fix "now"; a negative value returns to the real time.
  static void SetNowForTests(double totalSeconds);

 private:
  double totalSeconds_;
};
