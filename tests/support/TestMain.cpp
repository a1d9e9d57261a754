// Shared main of every test program: no display, no sound card, no real
// clock, and a home folder of its own, so tests are repeatable anywhere.
// Before each test everything is put back as a program finds it at start,
// so a test passes alone and in any order.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <optional>
#include <string>

#include "framework/Canvas.h"
#include "framework/Clock.h"
#include "framework/Date.h"
#include "framework/Dialogs.h"
#include "framework/FolderItem.h"
#include "framework/Fonts.h"
#include "framework/HTTPSocket.h"
#include "framework/Keyboard.h"
#include "framework/Mouse.h"
#include "framework/Random.h"
#include "framework/Screen.h"
#include "framework/ShowURL.h"
#include "framework/StateReset.h"
#include "framework/SystemNetwork.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

fs::path gHome;

constexpr const char* kFolderVariables[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                            "XDG_STATE_HOME", "XDG_RUNTIME_DIR"};

// An empty home with its standard folders, and the variables pointing there.
void FreshHome() {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(gHome, ec)) fs::remove_all(entry.path(), ec);
  setenv("HOME", gHome.c_str(), 1);
  for (const char* name : kFolderVariables) {
    fs::path folder = gHome / name;
    fs::create_directories(folder, ec);
    fs::permissions(folder, fs::perms::owner_all, ec);
    setenv(name, folder.c_str(), 1);
  }
}

// Qt remembers the modifiers of the last key event: a chord a test sent
// would read as a key still held in the next. A release with none clears it.
void ReleaseModifiers() {
  if (!QGuiApplication::instance()) return;
  qt_handleKeyEvent(nullptr, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
}

void ResetState() {
  FreshHome();
  ReleaseModifiers();
  // Modules of every layer: settings, tables, their test overrides.
  StateReset::ResetAll();
  // A dialog nobody answers would wait in its modal loop until the time-out.
  SetUnansweredDialogHookForTests([](const std::string& text) {
    ADD_FAILURE() << "a dialog was shown with no answer ready: \"" << text << "\"";
  });
  Clock::UseVirtualTime();
  Clock::RestartForTests();
  Random::Default().Seed(20261214);
  Date::SetNowForTests(3900000000.0);
  SetResourcesFolderForTests(FENWIX_TEST_RESOURCES);
  Keyboard::SetShiftKeyForTests(std::nullopt);
  Keyboard::SetCommandKeyForTests(std::nullopt);
  Mouse::SetForTests(std::nullopt);
  Canvas::SetBackingScaleForTests(0);
  SetInstalledFontsForTests({});
  SetScreensForTests({});
  SetShowURLHookForTests(nullptr);
  // No test starts the desktop's browser: a page opened with no hook of the
  // test's own fails, and its message finds no answer ready.
  SetURLOpenerForTests("/nonexistent/opener");
  HTTPSocket::SetHostFilterForTests(nullptr);
  SystemNetwork::SetLocalAddressForTests(std::nullopt);
}

class ResetBeforeEachTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { ResetState(); }
};

}  // namespace

fs::path TestHome() {
  return gHome;
}

fs::path TestResources() {
  return FENWIX_TEST_RESOURCES;
}

int main(int argc, char** argv) {
  // Test discovery may run us without an environment: set everything here.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // No session bus, as in the end-to-end tests: SDL's audio asks for one,
  // which libdbus would otherwise start on the caller's display.
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  char pattern[] = "/tmp/fenwix-test-XXXXXX";
  if (char* made = mkdtemp(pattern)) gHome = made;
  ResetState();

  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
  int result = RUN_ALL_TESTS();
  std::error_code ec;
  fs::remove_all(gHome, ec);
  return result;
}
