#pragma once

#include <string>

// A moment as seconds since the start of 1904 (UTC), the epoch of the
// stored dates.
class Date {
 public:
  Date();  // now
  explicit Date(double totalSeconds) : totalSeconds_(totalSeconds) {}
  double TotalSeconds() const { return totalSeconds_; }
  // The day in the locale's numeric short form, kept narrow: a two-digit
  // year, Latin digits, no blank beside a separator and no word around the
  // numbers ("14/12/26", "12/14/26", "14.12.26", "14.12.26."); a locale
  // whose short form names the month (the C locale's) gives "12/14/26".
  std::string ShortDate() const;

  // Tests fix "now"; a negative value returns to the real time.
  static void SetNowForTests(double totalSeconds);
  // Tests choose the locale by name ("de_DE"); empty follows the system's.
  static void SetLocaleForTests(const std::string& name);

 private:
  double totalSeconds_;
};
