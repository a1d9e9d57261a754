#include "framework/Desktop.h"

#include <stdio.h>
#include <stdlib.h>
#include <xcb/xcb.h>

#include <QtGlobal>
#include <string>

namespace {

const char* gMessage = nullptr;
QtMessageHandler gPrevious = nullptr;

bool Set(const char* name) {
  const char* value = getenv(name);
  return value && *value;
}

bool Mentions(const std::string& text, const char* word) {
  return text.find(word) != std::string::npos;
}

// Whether the X server named by DISPLAY takes us as a client. Asked the
// way the toolkit will ask, so a refusal (no server, no permission) is
// found before the toolkit reports it in its own words.
bool X11DisplayAnswers() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answers;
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
  std::string platform = Set("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "";
  // offscreen, vnc and the like need no display of ours to be named.
  if (!platform.empty() && !Mentions(platform, "xcb") && !Mentions(platform, "wayland")) {
    return true;
  }
  if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) return false;
  // Where X11 is the only way, its display must answer. With Wayland in
  // play the toolkit chooses, and reports a failure itself.
  bool x11Only = platform.empty() ? !Set("WAYLAND_DISPLAY") : !Mentions(platform, "wayland");
  return !x11Only || (Set("DISPLAY") && X11DisplayAnswers());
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
