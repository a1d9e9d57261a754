#pragma once

#include <cstdint>

// The program's own random generator: the same seed gives the same
// sequence on every machine.
class Random {
 public:
  // Seeded from the framework's generator, so tests can fix every sequence.
  Random();
  explicit Random(int64_t seed) { Seed(seed); }

  void Seed(int64_t seed);
  // A real in [0, 1).
  double Number();
  // A whole number from a to b, both included (a > b swaps them).
  int32_t InRange(int32_t a, int32_t b);
  uint32_t Next32();

  // The framework's own generator (time-seeded in the program, fixed in
  // tests), for the uniform random number the game asks of it.
  static Random& Default();
  static double Rnd() { return Default().Number(); }

 private:
  uint64_t state_ = 0;
};
