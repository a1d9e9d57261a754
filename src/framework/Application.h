#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/Color.h"
#include "framework/Event.h"

class FolderItem;
class MenuBar;
class SingleInstance;

// The desktop's selection colour. Tests may fix it; nullopt reads the
// desktop's again.
Color HighlightColor();
void SetHighlightColorForTests(std::optional<Color> color);

class QApplication;
class QObject;

// The program's application object: runs the one event loop, raises Open
// when it starts and Close when it ends, and quits on request, at the end
// of the desktop session and on SIGTERM, SIGINT or SIGHUP. Quitting closes
// every window the ordinary way (CancelClose with appQuitting true, then
// its close handlers); a window that refuses keeps the program running.
// It names itself to the desktop by the bundle identifier and gives its
// windows the bundle's icon.
class Application {
 public:
  // Makes the toolkit's application.
  Application(int& argc, char** argv);
  // Adopts the toolkit's application that already exists (tests).
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application* Instance();

  // Raises Open, then serves events until the application quits.
  int Run();
  // The desktop starts a program once: called before Run, it takes the
  // lock "<name>.lock" in the folder for this run. A start that finds
  // another live run holding it asks that run to bring its windows forward,
  // and its Run then ends with status 0, raising neither Open nor Close, so
  // it touches no file of the program. A start that finds the run quitting
  // waits until it has ended, then runs. A run that takes no call yet, or
  // turns it away, is asked again for a few seconds, and the start runs as
  // soon as the lock is free; when that run still cannot be asked, the
  // start says on standard error that the program runs and ends with
  // status 1. A quit signal ends every wait of a start, with status 0. A
  // run that ends in any way, a crash included, leaves the lock free.
  void StartOnce(const FolderItem& folder, const std::string& name);
  // The same with a lock of the caller's making (tests).
  void StartOnce(std::unique_ptr<SingleInstance> once);
  // Answers false when a window refused to close; the program goes on.
  bool Quit();
  // A quit that SIGTERM, SIGINT or SIGHUP asked for is under way: it must
  // end with nobody there to answer, so message boxes go to standard
  // error meanwhile.
  bool QuittingOnSignal() const { return quitOnSignal_; }
  // The desktop session is ending: the same as Quit, except that a refusal
  // asks the session to cancel its end. Answers false on a refusal.
  bool SessionEnding();
  // One pass over the pending events; handlers may be re-entered.
  static void DoEvents();

  // The menu bar every window shows unless it has its own.
  ::MenuBar* MenuBar() const { return menuBar_.get(); }
  void SetMenuBar(std::unique_ptr<::MenuBar> bar);
  // The last handlers a chosen menu item reaches, after the focused
  // control's and the window's.
  void AddMenuHandler(const std::string& itemName, std::function<bool()> handler);
  bool HandleMenuItem(const std::string& itemName);

  Event<void()> Open;
  Event<void()> Close;
  Event<void()> Activate;
  Event<void()> Deactivate;

 private:
  void Connect();
  // From a later start: the status to end with, or nullopt when this start
  // runs in place of a first run that quit.
  std::optional<int> AskTheFirstRun();
  static int SayItRuns();
  bool CloseWindows();

  std::unique_ptr<QApplication> ownApp_;
  // Owns the connections to the toolkit, so none outlives this object.
  std::unique_ptr<QObject> relay_;
  std::unique_ptr<::MenuBar> menuBar_;
  std::unique_ptr<SingleInstance> once_;
  std::map<std::string, std::function<bool()>> menuHandlers_;
  bool running_ = false;
  bool quitting_ = false;
  bool quitOnSignal_ = false;
};
