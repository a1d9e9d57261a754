#pragma once

#include <QImage>
#include <QRect>
#include <QTest>
#include <functional>
#include <string>

#include "controls/cButtonBlack.h"
#include "framework/MessageDialog.h"
#include "framework/Numbers.h"
#include "gamewindow/GameWindowTestSupport.h"
#include "storage/HighscoreManager.h"
#include "support/BoundingBox.h"

// The overlay pages under a test's hand: what a control shows, where its
// light pixels lie, and dialogs answered as a player would.
class PagesTest : public GameWindowTest {
 public:
  void SetUp() override {
    GameWindowTest::SetUp();
    Activate();
  }

  // A new window on the settings as they are now, opened as the program
  // opens it.
  void Reopen() {
    win.reset();
    win = std::make_unique<TestWindow>();
    win->Show();
    Clock::Advance(1);
    Activate();
  }

  // Focus (and so the keys) reach a control only in the active window.
  void Activate() { ASSERT_TRUE(QTest::qWaitForWindowActive(win->Widget())); }

  // A click as the window system delivers it, which also moves the focus
  // to a control that takes it from a click (a text field).
  static void SystemClick(Control* control, int x, int y) {
    QTest::mouseClick(control->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
  }

  // Whether the control has the keyboard focus (the button keeps a flag of
  // its own by the same name).
  static bool Focused(Control* control) { return control->Control::HasFocus(); }

  // A control as it is on screen now (its backing image after a paint).
  static QImage Shown(Canvas* control) {
    control->PaintNow();
    return control->BackingImage().copy();
  }

  // The box around every pixel of the region whose grey level is at least
  // `grey` and which is not clear.
  static QRect LightBox(const QImage& image, int grey, QRect region = {}) {
    if (region.isNull()) region = image.rect();
    auto lit = [&](int x, int y) {
      if (!region.contains(x, y)) return false;
      const QRgb p = image.pixel(x, y);
      return qAlpha(p) >= 128 && qGray(p) >= grey;
    };
    return BoundingBox(image.width(), image.height(), lit).Rect();
  }

  // The horizontal bands (top and bottom row) that hold light pixels
  // between the columns x0 and x1: one band per line of text.
  static std::vector<std::pair<int, int>> TextBands(const QImage& image, int x0, int x1,
                                                    int grey = 0xA0) {
    std::vector<std::pair<int, int>> bands;
    int start = -1;
    for (int y = 0; y <= image.height(); ++y) {
      bool lit = false;
      for (int x = x0; y < image.height() && x <= x1 && !lit; ++x) {
        const QRgb p = image.pixel(x, y);
        lit = qAlpha(p) >= 128 && qGray(p) >= grey;
      }
      if (lit && start < 0) start = y;
      if (!lit && start >= 0) {
        bands.push_back({start, y - 1});
        start = -1;
      }
    }
    return bands;
  }

  void SaveShot(const std::string& name) {
    win->Refresh();
    const QImage shot = win->Widget()->grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString((ScreenshotFolder() / (name + ".png")).string())));
  }

  // Answers every message dialog with the button `pick` chooses, keeping a
  // copy of what the dialog said.
  struct DialogRecord {
    int shown = 0;
    std::string message, explanation, action, cancel;
    bool cancelVisible = false;
  };
  void AnswerDialogs(DialogRecord& record,
                     std::function<MessageDialogButton*(MessageDialog&)> pick) {
    MessageDialog::SetAnswererForTests([&record, pick](MessageDialog& d) {
      ++record.shown;
      record.message = d.Message;
      record.explanation = d.Explanation;
      record.action = d.ActionButton.Caption;
      record.cancel = d.CancelButton.Caption;
      record.cancelVisible = d.CancelButton.Visible;
      return pick(d);
    });
  }

  void TearDown() override {
    MessageDialog::SetAnswererForTests(nullptr);
    GameWindowTest::TearDown();
  }

  // A table of n entries, highest score first, every third one the
  // player's own.
  static void FillTable(int n) {
    HighscoreManager::LoadScores("");
    for (int i = 0; i < n; ++i) {
      HighscoreEntry e;
      e.name = "Player " + std::to_string(i + 1);
      e.score = 100000 - i * 731;
      e.user = i % 3 == 0;
      e.date = 3900000000.0 - i * 86400.0;
      e.gt = 3600 * (i % 7 + 1) + 60 * i;
      e.level = i % 10 + 1;
      e.Lines = 7 * (i % 9 + 1);
      e.size = (i % 3 == 0 ? "16x16" : i % 3 == 1 ? "20x20" : "24x24");
      HighscoreManager::dEntry.push_back(e);
    }
  }
};
