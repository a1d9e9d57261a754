/*
 * Makes a Slider control over a private QSlider subclass, created in the constructor and handed to
 * Control. The widget passes key presses, focus changes and value changes back to the Slider, and
 * draws the framework's focus ring on top of its own painting. Each of these goes through Live(),
 * so nothing reaches a Slider that its destructor has detached or that no longer raises events.
 * The reporting flag stays false while the window is being built, and RaiseOpen turns it on, so
 * value changes made before then are never reported.
 */
#include "framework/Slider.h"

#include <QKeyEvent>
#include <QPainter>
#include <QSlider>
#include <algorithm>

#include "framework/Keys.h"
#include "framework/Window.h"
#include "framework/internal/Widgets.h"

namespace {

class SliderWidget : public QSlider {
 public:
  // Tracking starts off, so a drag emits valueChanged only when the thumb is released. The range 0
  // to 100, line step 1 and page step 20 are only the starting values.
  SliderWidget(Slider* slider, QWidget* parent) : QSlider(Qt::Horizontal, parent), slider_(slider) {
    setTracking(false);
    setRange(0, 100);
    setSingleStep(1);
    setPageStep(20);
    connect(this, &QAbstractSlider::valueChanged, this, [this] {
      // Both checks are needed: Live guards against teardown, and reporting keeps changes made
      // while building silent.
      if (Slider* s = Live(); s && reporting) s->ValueChanged();
    });
  }

  // Called from ~Slider, so widget events that arrive later find no slider to call.
  void Detach() { slider_ = nullptr; }

  // Off while the window is being built.
  bool reporting = false;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    auto key = TranslateKey(e->key(), e->modifiers().testFlag(Qt::KeypadModifier),
                            e->text().toStdString());
    // The control's KeyDown handlers see the key first. An answer of true consumes it before
    // QSlider can move the value.
    if (Slider* s = Live(); s && key && s->KeyDown(*key)) {
      e->accept();
      return;
    }
    QSlider::keyPressEvent(e);  // ignores what it has no use for
  }

  void paintEvent(QPaintEvent* e) override {
    QSlider::paintEvent(e);
    Slider* s = Live();
    // The ring is drawn only with UseFocusRing on and the focus held, after QSlider has painted
    // its own look.
    if (!s || !s->UseFocusRing || !hasFocus()) return;
    QPainter painter(this);
    DrawFocusRing(*this, painter);
  }

  void focusInEvent(QFocusEvent* e) override {
    QSlider::focusInEvent(e);
    if (Slider* s = Live()) s->GotFocus();
  }

  void focusOutEvent(QFocusEvent* e) override {
    QSlider::focusOutEvent(e);
    if (Slider* s = Live()) s->LostFocus();
  }

 private:
  // The slider, while it may raise events: not once it or its window is
  // being torn down.
  Slider* Live() const { return slider_ && slider_->RaisesEvents() ? slider_ : nullptr; }

  Slider* slider_;
};

// The cast holds because every Slider's widget_ is the SliderWidget made in its constructor.
SliderWidget* Q(QWidget* w) {
  return static_cast<SliderWidget*>(w);
}

}  // namespace

Slider::Slider(::Window& window) : Control(window, new SliderWidget(this, window.Widget())) {
  // A slider added to a window that is already up reports at once.
  Q(widget_)->reporting = window.Visible();
  SetAcceptFocus(true);
  widget_->show();
}

Slider::~Slider() {
  Q(widget_)->Detach();
}

int Slider::Minimum() const {
  return Q(widget_)->minimum();
}
int Slider::Maximum() const {
  return Q(widget_)->maximum();
}
int Slider::Value() const {
  return Q(widget_)->value();
}
int Slider::LineStep() const {
  return Q(widget_)->singleStep();
}
int Slider::PageStep() const {
  return Q(widget_)->pageStep();
}

void Slider::SetMinimum(int minimum) {
  Q(widget_)->setMinimum(minimum);
}
void Slider::SetMaximum(int maximum) {
  Q(widget_)->setMaximum(maximum);
}

void Slider::SetValue(int value) {
  Q(widget_)->setValue(value);
}

void Slider::SetLineStep(int step) {
  // A negative step is clamped to 0, so -5 stores 0.
  Q(widget_)->setSingleStep(std::max(0, step));
}
void Slider::SetPageStep(int step) {
  Q(widget_)->setPageStep(std::max(0, step));
}

bool Slider::LiveScroll() const {
  return Q(widget_)->hasTracking();
}
void Slider::SetLiveScroll(bool live) {
  Q(widget_)->setTracking(live);
}

void Slider::SetBounds(int left, int top, int width, int height) {
  Control::SetBounds(left, top, width, height);
  // The shape picks the orientation: 20 by 200 gives vertical, and a square, where height > width
  // is false, stays horizontal.
  Q(widget_)->setOrientation(height > width ? Qt::Vertical : Qt::Horizontal);
}

void Slider::RaiseOpen() {
  // Set before Control::RaiseOpen, so any value change made from there on is reported.
  Q(widget_)->reporting = true;
  Control::RaiseOpen();
}
