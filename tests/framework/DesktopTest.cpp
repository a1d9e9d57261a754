/*
 * Checks when Desktop::Available reports a reachable display by running it under combinations of
 * the three environment variables Qt reads to choose its platform. ScopedVariable sets or removes
 * each variable for one row and restores the earlier value when the row ends, so rows do not leak
 * into each other or into later tests.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "framework/Desktop.h"

namespace {

// Sets (or, for none, removes) an environment variable for one scope.
class ScopedVariable {
 public:
  // The current value, if any, is saved before the change so that the destructor can put it back.
  // A variable that was unset is recorded as no value.
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  // Puts back the saved value, or removes the variable if it was unset before.
  ~ScopedVariable() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // Copying is deleted because two copies would each restore the variable on destruction.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive this object, as string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace

TEST(Desktop, AvailableOnlyWhereTheToolkitCanReachADisplay) {
  // No X server runs on this number (the end-to-end displays take 100-899).
  const std::string kNobody = ":7999";
  // An X server holding display :7999 keeps this lock file. The rows that expect nobody there
  // would then fail, so the test skips.
  if (std::filesystem::exists("/tmp/.X7999-lock")) GTEST_SKIP() << "display :7999 is in use";
  const std::nullopt_t none = std::nullopt;
  // The rows show that an explicit xcb choice ignores WAYLAND_DISPLAY. With no choice, or with a
  // list naming wayland, a named Wayland display counts as available. Empty values count the same
  // as unset.
  struct Row {
    const char* what;
    std::optional<std::string> platform, display, wayland;
    bool available;
  };
  // clang-format off
  const Row rows[] = {
      {"offscreen needs no display",   "offscreen", none,    none,      true},
      {"nothing named",                none,        none,    none,      false},
      {"empty names",                  none,        "",      "",        false},
      {"X11 chosen, none named",       "xcb",       none,    "wayland-0", false},
      {"X11 chosen, nobody there",     "xcb",       kNobody, none,      false},
      {"only X11, nobody there",       none,        kNobody, none,      false},
      {"X11 chosen over Wayland",      "xcb",       kNobody, "wayland-0", false},
      {"Wayland there too: its call",  none,        kNobody, "wayland-0", true},
      {"either, Wayland named",        "wayland;xcb", kNobody, "wayland-0", true},
      {"Wayland chosen and named",     "wayland",   none,    "wayland-0", true},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The three guards are destroyed in reverse order at the end of each pass, which restores the
    // environment before the next row.
    ScopedVariable platform("QT_QPA_PLATFORM", row.platform);
    ScopedVariable display("DISPLAY", row.display);
    ScopedVariable wayland("WAYLAND_DISPLAY", row.wayland);
    EXPECT_EQ(Desktop::Available(), row.available);
  }
}
