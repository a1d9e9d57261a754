// Shared main of every test program: no display, no sound card, no real
// clock, and a fresh home folder, so tests are repeatable anywhere.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <filesystem>
#include <string>

#include "framework/Clock.h"
#include "framework/Date.h"
#include "framework/FolderItem.h"
#include "framework/Random.h"
#include "support/TestSupport.h"

namespace {
std::filesystem::path gHome;
}

std::filesystem::path TestHome() { return gHome; }

std::filesystem::path TestResources() { return FENWIX_TEST_RESOURCES; }

int main(int argc, char** argv) {
  // Test discovery may run us without an environment: set everything here.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  char pattern[] = "/tmp/fenwix-test-XXXXXX";
  if (char* made = mkdtemp(pattern)) gHome = made;
  setenv("HOME", gHome.c_str(), 1);
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                           "XDG_RUNTIME_DIR"}) {
    std::filesystem::path folder = gHome / name;
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    setenv(name, folder.c_str(), 1);
  }

  Clock::UseVirtualTime();
  Random::Default().Seed(20261214);
  Date::SetNowForTests(3900000000.0);
  SetResourcesFolderForTests(FENWIX_TEST_RESOURCES);

  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(gHome, ec);
  return result;
}
