// Draws every control in each of its looks at scale 1 and 2 onto the black
// window colour and saves one sheet per scale under build/test/screenshots,
// so anyone can look at them, after checking that every control drew at
// its place.

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <algorithm>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "controls/ControlsTestSupport.h"
#include "controls/EmbossStaticText.h"
#include "controls/SmallCheckbox.h"
#include "controls/SmallPopupBlack.h"
#include "controls/cButtonBlack.h"
#include "controls/cDoubleBufferCanvas.h"
#include "controls/cKeyDisplay.h"
#include "framework/Graphics.h"
#include "support/TestSupport.h"

namespace {

// A pause symbol as dark art on white, as the toolbar hands its buttons.
PicturePtr PauseArt(int32_t multiple) {
  const int side = 12 * multiple;
  PicturePtr p = Picture::Make(side, side);
  Graphics& g = p->Graphics();
  g.ForeColor = Color::FromHex(0x000000);
  g.FillRect(2 * multiple, multiple, 3 * multiple, 10 * multiple);
  g.FillRect(7 * multiple, multiple, 3 * multiple, 10 * multiple);
  return p;
}

class SheetTest : public ControlsTest {
 protected:
  // The focus rings in the desktop's own highlight colour.
  void SetUp() override {
    ControlsTest::SetUp();
    SetHighlightColorForTests(std::nullopt);
  }

  // One row of the sheet: a label at the left, then the controls.
  struct Row {
    std::string title;
    std::vector<Canvas*> controls;
  };

  EmbossStaticText* Label(Window& w, const std::string& text, int left, int top, int width) {
    auto* l = w.Add<EmbossStaticText>();
    l->SetBounds(left, top, width, 16);
    l->TextSize = 11;
    l->SetText(text);
    return l;
  }

  void Save(Window& w, int scale, int width, int height, const std::string& name) {
    QImage sheet(width * scale, height * scale, QImage::Format_ARGB32);
    sheet.fill(Qt::black);
    QPainter painter(&sheet);
    for (Canvas* canvas : Shown(w)) {
      QImage image = Painted(*canvas);
      image.setDevicePixelRatio(1);
      painter.drawImage(QPoint(canvas->Left() * scale, canvas->Top() * scale), image);
    }
    painter.end();
    ExpectEachPlaceDrawn(sheet, w, scale);
    QDir().mkpath(QString::fromStdString(ScreenshotFolder()));
    ASSERT_TRUE(sheet.save(QString::fromStdString(ScreenshotFolder() + "/" + name)));
  }

  static std::vector<Canvas*> Shown(Window& w) {
    std::vector<Canvas*> shown;
    for (const auto& control : w.Controls()) {
      auto* canvas = dynamic_cast<Canvas*>(control.get());
      if (canvas && canvas->Visible()) shown.push_back(canvas);
    }
    return shown;
  }

  // A control that drew nothing leaves its place as black as the sheet:
  // each place holds a share of lit pixels (art, edges or text). The
  // plainest control, a short label, lights about 5 % of its place.
  static constexpr int kLit = 40;
  static constexpr double kLeastShare = 0.03;
  static void ExpectEachPlaceDrawn(const QImage& sheet, Window& w, int scale) {
    for (Canvas* canvas : Shown(w)) {
      const QRect place = QRect(canvas->Left() * scale, canvas->Top() * scale,
                                canvas->Width() * scale, canvas->Height() * scale)
                              .intersected(sheet.rect());
      int lit = 0;
      for (int y = place.top(); y <= place.bottom(); ++y) {
        for (int x = place.left(); x <= place.right(); ++x) {
          const QRgb p = sheet.pixel(x, y);
          if (std::max({qRed(p), qGreen(p), qBlue(p)}) > kLit) ++lit;
        }
      }
      const double share =
          place.isEmpty() ? 0 : static_cast<double>(lit) / (place.width() * place.height());
      EXPECT_GE(share, kLeastShare)
          << typeid(*canvas).name() << " at " << canvas->Left() << "," << canvas->Top() << " "
          << canvas->Width() << "x" << canvas->Height();
    }
  }

  static std::string ScreenshotFolder() {
    // The test program lives in build/test/tests.
    return (TestResources().parent_path().parent_path() / "screenshots").string();
  }
};

}  // namespace

TEST_F(SheetTest, EveryControlInEveryLook) {
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    UseScale(scale);
    Window w;
    const int col = 130;
    int y = 10;

    // Buttons: normal, pressed, default, focused, disabled, icon.
    Label(w, "Buttons", 10, y + 3, 110);
    int x = col;
    std::vector<cButtonBlack*> buttons;
    for (const char* caption : {"Normal", "Pressed", "Default", "Focused", "Disabled", ""}) {
      auto* b = w.Add<cButtonBlack>();
      b->SetBounds(x, y, std::string(caption).empty() ? 24 : 84,
                   std::string(caption).empty() ? 24 : 20);
      b->SetCaption(caption);
      b->RaiseOpen();
      buttons.push_back(b);
      x += b->Width() + 8;
    }
    Down(*buttons[1], 5, 5);
    buttons[2]->DefaultButton = true;
    Focus(*buttons[3], true);
    buttons[4]->SetEnabled(false);
    buttons[5]->RequestIcon.Bind([](int32_t m) { return PauseArt(m); });
    y += 34;

    // Tall buttons as the pages have them (24 points).
    Label(w, "Page buttons", 10, y + 4, 110);
    x = col;
    for (const char* caption : {"OK", "Start Game"}) {
      auto* b = w.Add<cButtonBlack>();
      b->SetBounds(x, y, 95, 24);
      b->SetCaption(caption);
      b->DefaultButton = std::string(caption) == "OK";
      b->RaiseOpen();
      x += 103;
    }
    y += 36;

    // Popups: normal, pressed is only while the menu is open; focused,
    // disabled and one too narrow for its caption.
    Label(w, "Popups", 10, y + 3, 110);
    x = col;
    std::vector<SmallPopupBlack*> popups;
    for (int i = 0; i < 4; ++i) {
      auto* p = w.Add<SmallPopupBlack>();
      p->SetBounds(x, y, i == 3 ? 70 : 155, 20);
      p->RaiseOpen();
      p->AddRow("Small (16 x 16)");
      p->AddRow("Medium (20 x 20)");
      p->AddRow("Black && White");
      p->SetListIndex(i == 2 ? 2 : 1);
      popups.push_back(p);
      x += p->Width() + 8;
    }
    Focus(*popups[1], true);
    popups[2]->SetEnabled(false);
    y += 34;

    // Checkboxes: unchecked, checked, each also pressed.
    Label(w, "Checkboxes", 10, y + 2, 110);
    x = col;
    for (int i = 0; i < 4; ++i) {
      auto* c = w.Add<SmallCheckbox>();
      c->SetBounds(x, y, 10, 19);
      c->RaiseOpen();
      c->SetCaption(i < 2 ? "Sound Effects" : "Show Drop Ghost");
      c->SetValue(i % 2 == 1);
      if (i >= 2) Down(*c, 3, 3);
      x += c->Width() + 14;
    }
    y += 34;

    // Key displays: a letter, the four arrows, Return, Space wide, focused.
    Label(w, "Keys", 10, y + 8, 110);
    x = col;
    const int32_t keys[] = {100, 28, 29, 30, 31, 13, 32, 27};
    for (size_t i = 0; i < std::size(keys); ++i) {
      auto* k = w.Add<cKeyDisplay>();
      k->SetBounds(x, y, keys[i] == 32 ? 60 : 30, 30);
      k->RaiseOpen();
      k->SetKey(keys[i], false);
      if (keys[i] == 27) Focus(*k, true);
      x += k->Width() + 6;
    }
    y += 42;

    // Labels: the class's own colours by size, aligned three ways.
    x = col;
    Label(w, "Labels", 10, y + 2, 110);
    struct LabelCase {
      const char* text;
      int32_t size, align, width;
    };
    const LabelCase labels[] = {
        {"Size 11 grey", 11, 0, 90}, {"Default white", 0, 1, 110}, {"Right, size 9", 9, 2, 90}};
    for (const LabelCase& c : labels) {
      auto* l = w.Add<EmbossStaticText>();
      l->SetBounds(x, y, c.width, 19);
      l->TextSize = c.size;
      l->Align = c.align;
      l->SetText(c.text);
      x += c.width + 10;
    }
    y += 26;
    auto* wrapped = w.Add<EmbossStaticText>();
    wrapped->SetBounds(col, y, 300, 40);
    wrapped->SetText(
        "A left-aligned label wraps its text onto further lines when it is longer than "
        "the control is wide.");
    y += 48;

    // The redrawable canvas paints what its owner paints.
    Label(w, "Canvas", 10, y + 2, 110);
    auto* canvas = w.Add<cDoubleBufferCanvas>();
    canvas->SetBounds(col, y, 100, 50);
    canvas->Paint.Bind([](Graphics& g) {
      g.ForeColor = Color::FromHex(0x2A4A7A);
      g.FillRoundRect(0, 0, g.Width(), g.Height(), 12, 12);
      g.ForeColor = Color::FromHex(0xFFFFFF);
      g.TextSize = 11;
      g.DrawString("Level 2", 24, 30);
    });
    y += 60;

    Save(w, scale, 820, y, "controls-" + std::to_string(scale) + "x.png");
  }
}
