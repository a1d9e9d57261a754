#include <stdio.h>

#include <optional>

#include "app/App.h"
#include "framework/AppInfo.h"
#include "framework/Desktop.h"

namespace {

constexpr const char* kNoDesktop = FENWIX_NAME " needs a graphical desktop: no display found.";

}  // namespace

int main(int argc, char** argv) {
  if (!Desktop::Available()) {
    fprintf(stderr, "%s\n", kNoDesktop);
    return 1;
  }
  std::optional<App> app;
  {
    // A display that is named but cannot be reached.
    Desktop::NoDisplayGuard guard(kNoDesktop);
    app.emplace(argc, argv);
  }
  return app->Run();
}
