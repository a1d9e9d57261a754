/*
 * Exercises the Application quit path and the desktop identity it sets up. QuitProbe shows a
 * Window and records each CancelClose query and each CloseEvent. With it, the tests see how Quit,
 * SessionEnding, a player's close and termination signals ask windows to close, and with which
 * appQuitting flag. The last test checks the desktop file name and the icon sizes and art that
 * Application installs when constructed.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QTest>

#include "framework/AppInfo.h"
#include "framework/Application.h"
#include "framework/Window.h"

namespace {

// A shown window that records how it was asked to close.
struct QuitProbe {
  Window window;
  // One entry per query, in order, so tests can count queries as well as read their flags.
  std::vector<bool> asked;  // appQuitting of each CancelClose
  bool refuse = false;
  int closed = 0;

  QuitProbe() {
    window.CancelClose.Bind([this](bool appQuitting) {
      asked.push_back(appQuitting);
      return refuse;
    });
    window.CloseEvent.Bind([this] { ++closed; });
    window.Show();
  }
};

}  // namespace

TEST(ApplicationQuit, ClosesEveryWindowTellingItTheApplicationQuits) {
  Application app;
  QuitProbe a, b;
  EXPECT_TRUE(app.Quit());
  for (QuitProbe* p : {&a, &b}) {
    EXPECT_EQ(p->asked, std::vector<bool>{true});
    EXPECT_EQ(p->closed, 1);
    EXPECT_FALSE(p->window.Visible());
  }
}

TEST(ApplicationQuit, AWindowThatRefusesKeepsTheProgramRunning) {
  Application app;
  QuitProbe p;
  p.refuse = true;
  EXPECT_FALSE(app.Quit());
  EXPECT_FALSE(app.SessionEnding());
  // Quit and then SessionEnding each ask once with appQuitting true. Both are refused, so nothing
  // closes, and SessionEnding reports false until the refusal is lifted.
  EXPECT_EQ(p.asked, (std::vector<bool>{true, true}));
  EXPECT_EQ(p.closed, 0);
  EXPECT_TRUE(p.window.Visible());
  p.refuse = false;
  EXPECT_TRUE(app.SessionEnding());
  EXPECT_EQ(p.closed, 1);
}

TEST(ApplicationQuit, AWindowClosedByThePlayerIsNotTold) {
  Application app;
  QuitProbe p;
  // The usual close handler of a program's main window quits from inside.
  p.window.CloseEvent.Bind([&] {
    ++p.closed;
    app.Quit();
  });
  // A close by the player asks with appQuitting false. Quit called from inside that CloseEvent
  // must not ask the closing window again, so only one query is recorded.
  EXPECT_TRUE(p.window.Close());
  EXPECT_EQ(p.asked, std::vector<bool>{false});
  EXPECT_EQ(p.closed, 1);
}

TEST(ApplicationQuit, QuitSignalsCloseTheWindowsTheOrdinaryWay) {
  for (int signo : {SIGTERM, SIGINT, SIGHUP}) {
    for (bool refuse : {true, false}) {
      Application app;
      QuitProbe p;
      p.refuse = refuse;
      ASSERT_EQ(raise(signo), 0);
      // Signals reach the windows through the event loop, so the test waits up to five seconds for
      // the first query.
      EXPECT_TRUE(QTest::qWaitFor([&] { return !p.asked.empty(); }, 5000)) << signo;
      EXPECT_EQ(p.asked, std::vector<bool>{true}) << signo;
      // Whether the window is still shown depends only on whether it refused.
      EXPECT_EQ(p.window.Visible(), refuse) << signo;
    }
  }
}

TEST(ApplicationDesktop, NamesItsEntryAndGivesItsWindowsTheBundleIcon) {
  QGuiApplication::setWindowIcon(QIcon());
  QGuiApplication::setDesktopFileName(QString());
  Application app;
  // Wayland's application id names the desktop entry.
  EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), AppInfo::kBundleIdentifier);
  QIcon icon = QGuiApplication::windowIcon();
  EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{48, 48}, {128, 128}, {256, 256}}));
  // The bundle's art: a dark tile with rounded corners around the light
  // board.
  QImage big = icon.pixmap(256).toImage();
  ASSERT_EQ(big.size(), QSize(256, 256));
  // The transparent corner pixel shows the rounded tile. A dark pixel near the top and a light
  // pixel at the centre show the board inside it.
  EXPECT_EQ(qAlpha(big.pixel(2, 2)), 0);
  EXPECT_LT(qGray(big.pixel(128, 16)), 80);
  EXPECT_GT(qGray(big.pixel(128, 128)), 200);
}
