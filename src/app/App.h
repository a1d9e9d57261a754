#pragma once

#include <memory>

#include "framework/Application.h"

class Window;

// The program's application object. It installs the menu bar before the
// event loop starts and shows the main window when the application opens.
class App : public Application {
 public:
  App(int& argc, char** argv);
  ~App() override;

  virtual void Event_Open();

  // The window shown at opening; nullptr before.
  Window* MainWindow() const { return window_.get(); }

 private:
  std::unique_ptr<Window> window_;
};
