#include "framework/internal/FullScreenChange.h"

#include <utility>

FullScreenChange::Outcome FullScreenChange::Ask(bool on, Done done, bool& askToolkit) {
  askToolkit = false;
  if (on == wanted_) {
    if (!changing_) return {std::move(done), false};
    // A change the window system began on its own is now the program's too.
    if (!asked_) joined_ = true;
    if (done) {
      done_ = [first = std::move(done_), then = std::move(done)] {
        if (first) first();
        then();
      };
    }
    return {};
  }
  askToolkit = true;
  if (changing_ && on == made_) {
    // Back before the change under way was made: nothing changed, and there
    // is nothing to wait for.
    changing_ = false;
    asked_ = joined_ = false;
    wanted_ = on;
    done_ = nullptr;
    return {std::move(done), false};
  }
  wanted_ = on;
  changing_ = true;
  asked_ = true;
  joined_ = false;
  done_ = std::move(done);
  return {};
}

FullScreenChange::Outcome FullScreenChange::Reported(const Report& report) {
  if (!changing_) {
    // A frame of a screen's size is full screen's on its way in or out,
    // whatever the toolkit says yet: the windowed frame kept last stays.
    if (!made_ && !report.screenSized) windowed_ = report.frame;
    if (report.full == made_) return {};
    // The window system changed it on its own.
    wanted_ = report.full;
    changing_ = true;
    asked_ = joined_ = false;
    done_ = nullptr;
  } else if (report.full != wanted_) {
    if (!asked_ && report.full == made_) {
      if (joined_) {
        // The program asked for it too: its request stands, and is the
        // toolkit's now.
        asked_ = true;
        joined_ = false;
        return {nullptr, false, true};
      }
      // Undone before the window system made it: nothing changed.
      changing_ = false;
      wanted_ = made_;
      return {};
    }
    // An answer to an earlier request: the one asked for comes after it.
    return {};
  }
  if (!MadeIn(report)) return {};
  return Finish(report.screen);
}

bool FullScreenChange::MadeIn(const Report& report) const {
  if (wanted_) return report.fillsAScreen;
  // The window system may give the size back before the place: the frame
  // is windowed once it is the one kept, or neither its place nor its size
  // is full screen's any more.
  const Frame& f = report.frame;
  const bool place = f[0] != full_[0] || f[1] != full_[1];
  const bool size = f[2] != full_[2] || f[3] != full_[3];
  return f == windowed_ || (place && size);
}

FullScreenChange::Outcome FullScreenChange::BoundExpired(const Report& report) {
  if (!changing_) return {};
  if (report.full == wanted_) {
    // A window system that says it made the change makes it, however
    // slowly: the window is taken at its word, and follows the frames it
    // reports.
    return Finish(report.screen);
  }
  // The window system never made it: the window is as the toolkit says.
  changing_ = false;
  asked_ = joined_ = false;
  done_ = nullptr;
  const bool was = made_;
  wanted_ = made_ = report.full;
  if (made_) full_ = report.screen;
  return {nullptr, made_ != was};
}

std::optional<bool> FullScreenChange::Shown(const Report& report) const {
  if (report.full && report.fillsAScreen) return true;
  if (!report.full && !report.screenSized) return false;
  // A window manager that never saw the windowed frame takes the mark off
  // and leaves the frame as large as the screen, where it may put its own
  // title bar above it: the window is out, and the frame the program's to
  // give back. One that fills the screen without ever putting the mark on
  // has not let anything out.
  if (!report.full && report.marked && markSeen_) return false;
  // The mark of a window manager that has gone, on a frame it gave back.
  if (report.full && report.marked && !report.available && !report.fillsAScreen) return false;
  return std::nullopt;  // on its way
}

void FullScreenChange::Looked(const Report& report) {
  if (!report.marked) return;
  if (report.full) {
    markSeen_ = true;
  } else if (!report.screenSized) {
    markSeen_ = false;
  }
}

FullScreenChange::Outcome FullScreenChange::Settled(const Report& report) {
  Looked(report);
  const std::optional<bool> shown = Shown(report);
  if (!shown) return {};
  if (changing_) {
    // A slow window system may not have answered yet: only the state asked
    // for ends the wait before the bound.
    if (*shown != wanted_) return {};
    return Finish(report.screen);
  }
  if (*shown == made_) return {};
  // The window system changed it where the toolkit did not report it.
  wanted_ = made_ = *shown;
  if (made_) full_ = report.screen;
  return {nullptr, true};
}

FullScreenChange::Outcome FullScreenChange::Finish(const Frame& screen) {
  changing_ = false;
  asked_ = joined_ = false;
  made_ = wanted_;
  // The way out waits for the frame to leave the screen it filled, also
  // when the window system took longer than the bound to fill it.
  if (made_) full_ = screen;
  return {std::exchange(done_, nullptr), true};
}
