#pragma once

// Whether the program can reach a graphical desktop, asked before the
// toolkit starts: without one the toolkit would abort with a hint that has
// nothing to do with the cause.
namespace Desktop {

// A display named for X11 or Wayland, or a platform chosen that needs none.
// Where X11 is the only way, its display must also take a connection.
bool Available();

// While one lives, the toolkit failing to reach its display prints message
// as one line and ends the process with status 1.
class NoDisplayGuard {
 public:
  explicit NoDisplayGuard(const char* message);
  ~NoDisplayGuard();
  NoDisplayGuard(const NoDisplayGuard&) = delete;
  NoDisplayGuard& operator=(const NoDisplayGuard&) = delete;
};

}  // namespace Desktop
