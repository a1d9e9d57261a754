#pragma once

#include <memory>

#include "framework/Application.h"

class Window;
class winGame;

// The program's application object. It installs the menu bar before the
// event loop starts; when the application opens it reads the preferences,
// makes and shows the game window and arms the start-up update check; it
// pauses play when the application goes to the background, writes the
// preferences when it quits, and opens the Help menu's web pages.
class App : public Application {
 public:
  App(int& argc, char** argv);
  // Adopts the toolkit's application that already exists (tests).
  App();
  ~App() override;

  virtual void Event_Open();
  virtual void Event_Deactivate();
  virtual void Event_Close();
  virtual bool _HelpFeedback_Action();
  virtual bool _HelpShareFacebook_Action();
  virtual bool _HelpWebsite_Action();
  // Answers the Help menu's update check.
  virtual bool _HelpCheckforUpdates_Action();
  virtual void ShareOnFacebook();

  // The game window; nullptr until the application has opened.
  winGame* GameWindow() const { return window_.get(); }
  Window* MainWindow() const;

 protected:
  // Makes the game window; tests give one of their own kind.
  virtual std::unique_ptr<winGame> MakeGameWindow();

 private:
  void Bind();

  std::unique_ptr<winGame> window_;
};
