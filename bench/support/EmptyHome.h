#pragma once

#include <stdlib.h>

#include <QDir>
#include <string>

// A home of its own, without a preferences file: the settings are the
// program's defaults, and nothing of the player's is read or written.
inline void UseEmptyHome(const char* name) {
  std::string pattern = std::string("/tmp/fenwix-") + name + "-XXXXXX";
  const char* home = mkdtemp(pattern.data());
  if (!home) return;
  setenv("HOME", home, 1);
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
    const std::string folder = std::string(home) + "/" + variable;
    QDir().mkpath(QString::fromStdString(folder));
    setenv(variable, folder.c_str(), 1);
  }
}
