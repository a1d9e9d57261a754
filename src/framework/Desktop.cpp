#include "framework/Desktop.h"

#include <stdio.h>
#include <stdlib.h>

#include <QtGlobal>
#include <string>

namespace {

const char* gMessage = nullptr;
QtMessageHandler gPrevious = nullptr;

bool Set(const char* name) {
  const char* value = getenv(name);
  return value && *value;
}

void OnToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg && gMessage) {
    fprintf(stderr, "%s\n", gMessage);
    fflush(stderr);
    _Exit(1);
  }
  // Warnings while the display is being reached are the toolkit's own.
  if (type != QtFatalMsg && gPrevious) gPrevious(type, context, text);
}

}  // namespace

bool Desktop::Available() {
  if (Set("QT_QPA_PLATFORM")) {
    std::string platform = getenv("QT_QPA_PLATFORM");
    // offscreen, vnc and the like need no display of ours to be named.
    if (platform.find("xcb") == std::string::npos &&
        platform.find("wayland") == std::string::npos) {
      return true;
    }
  }
  return Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

Desktop::NoDisplayGuard::NoDisplayGuard(const char* message) {
  gMessage = message;
  gPrevious = qInstallMessageHandler(OnToolkitMessage);
}

Desktop::NoDisplayGuard::~NoDisplayGuard() {
  qInstallMessageHandler(gPrevious);
  gPrevious = nullptr;
  gMessage = nullptr;
}
