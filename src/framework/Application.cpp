#include "framework/Application.h"

#include <QApplication>
#include <QTimer>

#include "framework/Clock.h"

namespace {
Application* gInstance = nullptr;
}

Application::Application(int& argc, char** argv)
    : app_(std::make_unique<QApplication>(argc, argv)) {
  gInstance = this;
  QObject::connect(app_.get(), &QCoreApplication::aboutToQuit, [this] { Close(); });
  QObject::connect(app_.get(), &QGuiApplication::applicationStateChanged,
                   [this](Qt::ApplicationState state) {
                     if (state == Qt::ApplicationActive) {
                       Activate();
                     } else if (state == Qt::ApplicationInactive) {
                       Deactivate();
                     }
                   });
}

Application::~Application() {
  if (gInstance == this) gInstance = nullptr;
}

Application* Application::Instance() { return gInstance; }

int Application::Run() {
  QTimer::singleShot(0, app_.get(), [this] {
    Clock::RunDueTimers();  // timers armed before the loop existed
    Open();
  });
  return app_->exec();
}

void Application::Quit() { QCoreApplication::quit(); }

void Application::DoEvents() { QCoreApplication::processEvents(); }
