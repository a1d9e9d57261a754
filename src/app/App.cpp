#include "app/App.h"

#include "app/MenuBar1.h"
#include "framework/AppInfo.h"
#include "framework/Window.h"

App::App(int& argc, char** argv) : Application(argc, argv) {
  SetMenuBar(std::make_unique<MenuBar1>());
  Open.Bind([this] { Event_Open(); });
}

App::~App() = default;

void App::Event_Open() {
  window_ = std::make_unique<Window>();
  Window& w = *window_;
  w.SetTitle(AppInfo::kName);
  w.HasBackColor = true;
  w.BackColor = Color::RGB(0, 0, 0);
  w.SetMinimumSize(463, 336);
  w.SetMaximumSize(32000, 32000);
  w.SetSize(463, 336);
  w.Show();
}
