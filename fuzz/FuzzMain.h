#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

// Gives a fuzz program a home of its own, so its files never touch the
// user's, and no display.
inline void UseScratchHome() {
  char pattern[] = "/tmp/fenwix-fuzz-XXXXXX";
  const char* home = mkdtemp(pattern);
  if (!home) abort();
  setenv("HOME", home, 1);
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
    std::filesystem::path folder = std::filesystem::path(home) / name;
    std::filesystem::create_directories(folder);
    setenv(name, folder.c_str(), 1);
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
}
