#pragma once

#include <cstddef>

// The bytes this test program holds through operator new, and the most it
// has held since the last ResetPeak: a bound on what a piece of code keeps
// in memory, whatever it is made of.
namespace HeldBytes {

size_t Current();
size_t Peak();
void ResetPeak();

}  // namespace HeldBytes
