#include "framework/MenuBar.h"

#include "framework/Window.h"

MenuBar::MenuBar() = default;

MenuBar::~MenuBar() {
  // Windows that outlive the bar show no menus from now on.
  auto windows = windows_;
  for (Window* w : windows) w->MenuBarGone(this);
}

void MenuBar::Changed(bool structural) {
  auto windows = windows_;
  for (Window* w : windows) w->SyncMenuBar(structural);
}
