#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/Dialogs.h"

// A property every input must keep: a breach stops the run, which the
// fuzzer (or the corpus test) reports with the input that caused it.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

namespace fuzzcheck {

inline int gMessages = 0;

// Message boxes are counted, never shown.
inline void CountMessages() {
  gMessages = 0;
  SetMessageHookForTests([](const std::string&) { ++gMessages; });
}

inline std::string Bytes(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Dates and other reals are kept to seven decimals: equal within that.
inline bool NearlyEqual(double a, double b) {
  double scale = std::max({1.0, a < 0 ? -a : a, b < 0 ? -b : b});
  double diff = a - b;
  return (diff < 0 ? -diff : diff) <= scale * 1e-9 + 1e-7;
}

}  // namespace fuzzcheck
