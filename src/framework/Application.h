#pragma once

#include <memory>
#include <string>

#include "framework/Event.h"

class QApplication;

// The program's application object: makes the toolkit's application, runs
// the one event loop and raises Open when it starts and Close when it ends.
class Application {
 public:
  Application(int& argc, char** argv);
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application* Instance();

  // Raises Open, then serves events until Quit or the last window closes.
  int Run();
  void Quit();
  // One pass over the pending events; handlers may be re-entered.
  static void DoEvents();

  Event<void()> Open;
  Event<void()> Close;
  Event<void()> Activate;
  Event<void()> Deactivate;

 private:
  std::unique_ptr<QApplication> app_;
};
