#include "framework/Application.h"
#include "window/winGame.h"

int main(int argc, char** argv) {
  Application app(argc, argv);
  winGame window;
  app.Open.Bind([&] { window.Show(); });
  return app.Run();
}
