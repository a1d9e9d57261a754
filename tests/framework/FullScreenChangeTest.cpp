// The wait for the window system to make a change of full screen, driven
// report by report in the orders a window manager under load sends them.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "framework/internal/FullScreenChange.h"

namespace {

using Frame = FullScreenChange::Frame;

// Frames on a 1024 x 768 screen.
Frame FrameNamed(char name) {
  switch (name) {
    case 'W':  // the windowed frame
      return {60, 80, 463, 355};
    case 'B':  // another windowed frame
      return {10, 10, 500, 400};
    case 'F':  // the whole screen
      return {0, 0, 1024, 768};
    case 'S':  // the screen's size, not yet its place
      return {60, 80, 1024, 768};
    case 'T':  // the screen's size, its title bar above the screen
      return {0, -19, 1024, 768};
    default:
      ADD_FAILURE() << "no frame " << name;
      return {};
  }
}

FullScreenChange::Report ReportOf(bool full, char frame) {
  FullScreenChange::Report r;
  r.full = full;
  r.frame = FrameNamed(frame);
  r.screen = FrameNamed('F');
  r.fillsAScreen = r.frame == r.screen;
  r.screenSized = r.frame[2] >= 1024 && r.frame[3] >= 768;
  return r;
}

struct Counts {
  int done = 0, changed = 0, asked = 0;
};

// Steps, apart by blanks: "a1" the program asks for full screen ("a0" to
// leave it); "r1F" the toolkit reports full screen with frame F ("r0W"
// windowed with frame W); "b1W" the bound runs out with that report; "s1F"
// the reports stopped, the window system's own mark full and frame F, and
// "s1Wx" the same once the window manager has gone; "l1F" the mark and the
// frame read as a change is asked for.
void Drive(FullScreenChange& change, const std::string& steps, Counts& counts) {
  std::istringstream in(steps);
  std::string step;
  while (in >> step) {
    SCOPED_TRACE(step);
    const bool on = step[1] == '1';
    FullScreenChange::Outcome outcome;
    if (step[0] == 'a') {
      bool askToolkit = false;
      outcome = change.Ask(
          on, [&counts] { ++counts.done; }, askToolkit);
      if (askToolkit) ++counts.asked;
    } else if (step[0] == 'r') {
      outcome = change.Reported(ReportOf(on, step[2]));
    } else if (step[0] == 's' || step[0] == 'l') {
      FullScreenChange::Report r = ReportOf(on, step[2]);
      r.marked = true;
      r.available = step.size() < 4 || step[3] != 'x';
      if (step[0] == 'l') {
        change.Looked(r);
      } else {
        outcome = change.Settled(r);
      }
    } else {
      outcome = change.BoundExpired(ReportOf(on, step[2]));
    }
    if (outcome.askToolkit) ++counts.asked;
    if (outcome.done) outcome.done();
    if (outcome.changed) ++counts.changed;
  }
}

struct Case {
  const char* name;
  const char* steps;
  bool wanted, made, changing;
  int done, changed;
};

// Named by its steps: the default print is the struct's bytes, pointers
// included, which would rename the test at every build.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.steps;
}

class FullScreenChangeCase : public ::testing::TestWithParam<Case> {};

}  // namespace

// Every row starts windowed in frame W. The window counts as in or out
// only once the toolkit's state and the frame both show it; a report of
// the other state meanwhile, a late answer to an earlier request, leaves
// the change waiting and its asker still to be told.
TEST_P(FullScreenChangeCase, FollowsTheWindowSystemToWhatWasAsked) {
  const Case& c = GetParam();
  FullScreenChange change;
  Counts counts;
  Drive(change, "r0W", counts);
  Drive(change, c.steps, counts);
  EXPECT_EQ(change.Wanted(), c.wanted);
  EXPECT_EQ(change.Made(), c.made);
  EXPECT_EQ(change.Changing(), c.changing);
  EXPECT_EQ(counts.done, c.done);
  EXPECT_EQ(counts.changed, c.changed);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Reports, FullScreenChangeCase, ::testing::Values(
    Case{"in_once_state_and_frame_show_it", "a1 r1W r1S", true, false, true, 0, 0},
    Case{"in", "a1 r1W r1S r1F", true, true, false, 1, 1},
    Case{"a_late_windowed_report_on_the_way_in_waits", "a1 r0W", true, false, true, 0, 0},
    Case{"and_the_change_is_made_after_it", "a1 r0W r0F r1F", true, true, false, 1, 1},
    Case{"a_late_full_report_on_the_way_out_waits", "a1 r1F a0 r1F r1F", false, true, true, 1, 1},
    Case{"out_after_it", "a1 r1F a0 r1F r0S r0W", false, false, false, 2, 2},
    Case{"out_then_in_with_the_outs_report_late", "a1 r1F a0 r0W a1 r0W r1S r1F", true, true, false, 3, 3},
    Case{"the_window_manager_on_its_own", "r1W r1F", true, true, false, 0, 1},
    Case{"the_window_manager_undoing_its_own", "r1W r0W", false, false, false, 0, 0},
    Case{"the_bound_takes_the_toolkit_at_its_word", "a1 b1W", true, true, false, 1, 1},
    Case{"and_a_late_frame_changes_nothing_then", "a1 b1W r1F", true, true, false, 1, 1},
    Case{"the_bound_with_the_other_state_keeps_it", "a1 r0W b0W", false, false, false, 0, 0},
    Case{"and_a_late_answer_is_followed_after_it", "a1 r0W b0W r1F", true, true, false, 0, 1},
    Case{"back_before_it_was_made", "a1 a0", false, false, false, 1, 0},
    Case{"asked_twice_the_asker_hears_once_made", "a1 a1 r1F", true, true, false, 2, 1},
    // The program asks to leave as the window manager leaves on its own,
    // and the window manager goes back: the program's request stands.
    Case{"a_request_joining_the_window_managers_outlives_its_going_back", "r1F r0F a0 r1F r0W", false, false, false, 1, 2},
    // Once the reports stop, the window system's own mark and the frame.
    Case{"a_window_manager_that_keeps_the_screens_frame_lets_the_window_out", "a1 r1F l1F a0 r0F s0F", false, false, false, 2, 2},
    Case{"also_with_its_title_bar_above_the_screen", "a1 r1F l1F a0 r0T s0T", false, false, false, 2, 2},
    Case{"and_so_after_a_look_in_full_screen", "a1 r1F s1F a0 r0F s0F", false, false, false, 2, 2},
    Case{"but_not_before_it_takes_its_mark_off", "a1 r1F l1F a0 r0F s1F", false, true, true, 1, 1},
    Case{"a_screen_filled_without_the_mark_lets_nothing_out", "a1 r1F s0F", true, true, false, 1, 1},
    Case{"nor_does_a_mark_seen_off_since", "a1 r1F s1F a0 r0W s0W a1 r1F s0F", true, true, false, 3, 3},
    Case{"settled_in_the_state_asked_for_the_change_is_made", "a1 r0W s1F", true, true, false, 1, 1},
    Case{"settled_in_the_state_before_the_change_waits", "a1 s0W", true, false, true, 0, 0},
    Case{"a_change_the_toolkit_missed_is_followed", "s1F", true, true, false, 0, 1},
    Case{"a_gone_window_managers_mark_on_a_windowed_frame_is_out", "a1 r1F r1W s1Wx", false, false, false, 1, 2},
    Case{"while_it_runs_the_window_stays_in", "a1 r1F r1W s1W", true, true, false, 1, 1}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
// clang-format on

// The windowed frame is the one full screen gives back: a frame of the
// screen's size is full screen's on its way, whatever the toolkit says.
TEST(FullScreenChange, KeepsTheLastWindowedFrameForTheWayOut) {
  FullScreenChange change;
  Counts counts;
  Drive(change, "r0W r0B r0S", counts);
  EXPECT_EQ(change.WindowedFrame(), FrameNamed('B'));
  Drive(change, "a1 r1F a0", counts);
  // The size may come back before the place, and the place first.
  Drive(change, "r0S", counts);
  EXPECT_TRUE(change.Changing());
  Drive(change, "r0F", counts);
  EXPECT_TRUE(change.Changing());
  Drive(change, "r0B", counts);
  EXPECT_FALSE(change.Changing());
  EXPECT_FALSE(change.Made());
  // Once out, the window's moves are its windowed frame.
  Drive(change, "r0W", counts);
  EXPECT_EQ(change.WindowedFrame(), FrameNamed('W'));
}
