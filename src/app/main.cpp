#include "framework/AppInfo.h"
#include "framework/Application.h"
#include "framework/Window.h"

int main(int argc, char** argv) {
  Application app(argc, argv);
  Window window;
  window.SetTitle(AppInfo::kName);
  window.HasBackColor = true;
  window.BackColor = Color::RGB(0, 0, 0);
  window.SetMinimumSize(463, 336);
  window.SetMaximumSize(32000, 32000);
  window.SetSize(463, 336);
  app.Open.Bind([&] { window.Show(); });
  return app.Run();
}
