#pragma once

#include <functional>
#include <string>

// Runs the desktop's opener (a program, never a shell) with an address as
// its one argument, on its own: the program goes on without waiting, and
// ended runs later, from the event loop, once the opener has ended, with
// whether it succeeded (exit status 0). A browser the opener starts is left
// running, also when the program quits. Answers false when the opener could
// not be started; ended then never runs.
bool RunURLOpener(const std::string& program, const std::string& url,
                  std::function<void(bool opened)> ended);
