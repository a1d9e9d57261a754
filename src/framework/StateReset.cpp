#include "framework/StateReset.h"

#include <vector>

namespace {

// Made on first use: modules register while static objects are made, in
// no fixed order.
std::vector<std::function<void()>>& Resets() {
  static auto* resets = new std::vector<std::function<void()>>;
  return *resets;
}

}  // namespace

bool StateReset::Register(std::function<void()> reset) {
  Resets().push_back(std::move(reset));
  return true;
}

void StateReset::ResetAll() {
  for (const auto& reset : Resets()) reset();
}
