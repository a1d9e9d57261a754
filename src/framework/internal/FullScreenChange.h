#pragma once

#include <array>
#include <functional>
#include <optional>

// Follows a window's full screen from what the program asks for to what the
// window system makes of it. The window system answers in two kinds of
// report, the toolkit's state and the frame, in either order and late: a
// report may still answer an earlier request while the toolkit has already
// passed on a newer one. So a change asked for is made only once both show
// it; a report of the other state meanwhile does not end it. A change the
// window system makes on its own is followed the same way. Once the reports
// have stopped for a while, the window is as the window system's own mark
// and the frame show it, whatever the toolkit made of their reports.
//
// The done given with a request runs once, when the window is in the state
// asked for. A request that joins a change the window system began on its
// own stands should the window system go back: the toolkit is asked for it
// then. Only a change undone by a later request, or never made within the
// bound, drops its done.
class FullScreenChange {
 public:
  using Frame = std::array<int, 4>;  // left, top, width, height
  using Done = std::function<void()>;

  struct Report {
    bool full = false;  // the toolkit's state; the window system's own mark once settled
    Frame frame{};
    bool fillsAScreen = false;  // the frame is the whole of a screen
    bool screenSized = false;   // as large as its screen, wherever it lies
    Frame screen{};             // the screen the window is on
    // Settled only: full is the window system's own mark, not the toolkit's.
    bool marked = false;
    // Settled only: a window manager that does full screen still runs.
    bool available = true;
  };

  // What the window does after a step: asks the toolkit again for the state
  // wanted, runs done (the asker's), then says that the window entered or
  // left full screen.
  struct Outcome {
    Done done;
    bool changed = false;
    bool askToolkit = false;
  };

  // Asked for by the program, or made by the window system on its own.
  bool Wanted() const { return wanted_; }
  // As the window system last made it.
  bool Made() const { return made_; }
  bool Changing() const { return changing_; }
  // The last frame the window had while it was windowed.
  const Frame& WindowedFrame() const { return windowed_; }

  // The program asks for on. askToolkit: the toolkit must be told.
  Outcome Ask(bool on, Done done, bool& askToolkit);
  // A report of the toolkit's state or of a frame.
  Outcome Reported(const Report& report);
  // The window system's own mark and the frame, read (also when a change
  // is asked for).
  void Looked(const Report& report);
  // No report came for a while: looked at, and followed where they agree.
  Outcome Settled(const Report& report);
  // The bound of a change ran out: the window is taken as the toolkit says.
  Outcome BoundExpired(const Report& report);

  // The state a settled window shows, if its mark and frame agree on one.
  std::optional<bool> Shown(const Report& report) const;

 private:
  Outcome Finish(const Frame& screen);
  bool MadeIn(const Report& report) const;

  bool wanted_ = false;
  bool made_ = false;
  bool changing_ = false;
  bool asked_ = false;   // the change under way is the program's
  bool joined_ = false;  // the program asked for the window system's change too
  // The window system's mark was seen on since the window was last seen
  // windowed: only a mark taken off lets a screen-sized frame out.
  bool markSeen_ = false;
  Done done_;
  Frame windowed_{};
  Frame full_{};  // the screen full screen was last made on
};
