#pragma once

#include <functional>

// Module-level state (settings, tables, overrides that tests set) put back
// to how the program starts, so every test begins alike whatever ran before
// it in the same program. Each module registers its reset beside its state:
//
//   const bool kRegistered = StateReset::Register([] { gHook = nullptr; });
namespace StateReset {

// Answers true, for registering from a namespace-scope initialiser.
bool Register(std::function<void()> reset);

// Runs every registered reset, in the order registered.
void ResetAll();

}  // namespace StateReset
