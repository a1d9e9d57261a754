#include "app/App.h"

#include "app/MenuBar1.h"
#include "window/winGame.h"

App::App(int& argc, char** argv) : Application(argc, argv) {
  SetMenuBar(std::make_unique<MenuBar1>());
  Open.Bind([this] { Event_Open(); });
}

App::~App() = default;

void App::Event_Open() {
  window_ = std::make_unique<winGame>();
  window_->Show();
}
