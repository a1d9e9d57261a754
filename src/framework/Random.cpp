/*
 * A SplitMix64 generator: each draw advances a 64-bit state by a fixed step and mixes it, so a
 * seed fixes the whole sequence.
 */
#include "framework/Random.h"

#include <chrono>
#include <utility>

namespace {

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

Random::Random() {
  // Two draws of the shared generator form the seed: the first is shifted up 16 bits and XORed
  // with the second.
  Seed(static_cast<int64_t>(Default().Next32()) << 16 ^ Default().Next32());
}

void Random::Seed(int64_t seed) {
  state_ = static_cast<uint64_t>(seed);
}

uint32_t Random::Next32() {
  return static_cast<uint32_t>(SplitMix(state_) >> 32);
}

double Random::Number() {
  return static_cast<double>(SplitMix(state_) >> 11) * (1.0 / 9007199254740992.0);
}

int32_t Random::InRange(int32_t a, int32_t b) {
  if (a > b) std::swap(a, b);
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;
  // The span is taken in 64 bits, so the full int32 range gives 2^32 without overflow. For 3..5
  // the span is 3: Number() * 3 truncates to 0, 1 or 2, and adding 3 gives the result.
  return static_cast<int32_t>(a + static_cast<int64_t>(Number() * static_cast<double>(span)));
}

Random& Random::Default() {
  static Random* instance = [] {
    // Built with a seed rather than by Random(), which would call Default() again while it is
    // still being made.
    auto* r = new Random(0);
    r->Seed(std::chrono::steady_clock::now().time_since_epoch().count() ^
            std::chrono::system_clock::now().time_since_epoch().count());
    return r;
  }();
  return *instance;
}
