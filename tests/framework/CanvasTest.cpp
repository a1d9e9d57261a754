/*
 * Tests Canvas drawing into a retained backing image. Drawing outside Paint stays until Refresh
 * clears the image and runs Paint again. Each invalidation or resize brings exactly one widget
 * paint. The image is sized by the backing scale. ReserveBacking sets aside memory in one call or
 * in budgeted pieces, and later growth reuses it. The closing Window tests cover the order in
 * which controls and the window are opened, and refusals in CancelClose.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QWidget>
#include <functional>

#include "framework/Canvas.h"
#include "framework/Window.h"
#include "framework/internal/PixelMemory.h"

namespace {

struct ScaleGuard {
  explicit ScaleGuard(double s) { Canvas::SetBackingScaleForTests(s); }
  // Resetting to 0 on exit keeps the forced scale from carrying over into later tests.
  ~ScaleGuard() { Canvas::SetBackingScaleForTests(0); }
};

}  // namespace

TEST(Canvas, DrawingOutsidePaintIsRetainedUntilTheNextRefresh) {
  ScaleGuard scale(1);
  Window w;
  auto* c = w.Add<Canvas>();
  c->SetBounds(10, 10, 20, 20);
  int paints = 0;
  c->Paint.Bind([&](Graphics& g) {
    ++paints;
    g.ForeColor = Color::RGB(0, 0, 255);
    g.FillRect(0, 0, 5, 5);
  });
  c->Graphics().ForeColor = Color::RGB(255, 0, 0);
  c->Graphics().FillRect(10, 10, 5, 5);
  EXPECT_EQ(QColor(c->BackingImage().pixel(12, 12)), QColor(255, 0, 0));
  c->Refresh();
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(QColor(c->BackingImage().pixel(2, 2)), QColor(0, 0, 255));
  // After Refresh, the red square drawn outside the paint is gone, and its pixel is fully
  // transparent.
  EXPECT_EQ(qAlpha(c->BackingImage().pixel(12, 12)), 0);  // a repaint starts clear
}

TEST(Canvas, WhatAPaintDrawsIsShownByThatPaintNotByAnotherOne) {
  ScaleGuard scale(1);
  Window w;
  auto* c = w.Add<Canvas>();
  c->SetBounds(10, 10, 40, 40);
  c->Paint.Bind([](Graphics& g) {
    g.ForeColor = Color::RGB(0, 0, 255);
    g.FillRect(0, 0, 40, 40);
  });
  w.Show();
  struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++paints;
      return false;
    }
  } count;
  // The filter only counts paint events on the canvas widget. Returning false lets each one
  // through.
  c->Widget()->installEventFilter(&count);
  // Several passes of the event loop let deferred repaints arrive before counting.
  auto settle = [] {
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  };
  settle();
  for (auto change : {std::function<void()>([c] { c->Invalidate(); }),
                      std::function<void()>([c] { c->SetBounds(10, 10, 60, 40); })}) {
    count.paints = 0;
    change();
    settle();
    // Each change must bring exactly one paint, neither none nor two.
    EXPECT_EQ(count.paints, 1);
  }
  // Drawing outside a paint still reaches the screen.
  count.paints = 0;
  c->Graphics().FillRect(0, 0, 5, 5);
  settle();
  EXPECT_EQ(count.paints, 1);
}

TEST(Canvas, BackingFollowsTheScale) {
  for (double s : {1.0, 2.0}) {
    ScaleGuard scale(s);
    Window w;
    auto* c = w.Add<Canvas>();
    c->SetBounds(0, 0, 30, 10);
    EXPECT_EQ(c->BackingScale(), s);
    EXPECT_EQ(c->Graphics().Width(), 30);
    EXPECT_EQ(c->Graphics().ScaleFactor(), s);
    EXPECT_EQ(c->BackingImage().width(), static_cast<int>(30 * s));
    c->Graphics().ForeColor = Color::RGB(0, 255, 0);
    // At scale 2 the logical point (29,9) covers pixels 58..59 by 18..19, so pixel (59,19) turns
    // green.
    c->Graphics().FillRect(29, 9, 1, 1);  // the last point covers s x s pixels
    EXPECT_EQ(
        QColor(c->BackingImage().pixel(static_cast<int>(30 * s) - 1, static_cast<int>(10 * s) - 1)),
        QColor(0, 255, 0));
  }
}

TEST(Canvas, ReservedMemoryKeepsTheDrawingAndLetsTheCanvasGrowWithoutMakingMore) {
  for (double s : {1.0, 2.0}) {
    SCOPED_TRACE(s);
    ScaleGuard scale(s);
    Window w;
    w.SetSize(900, 700);
    auto* c = w.Add<Canvas>();
    c->SetOpaque(true);
    c->SetBounds(10, 10, 400, 300);
    c->Graphics().ForeColor = Color::RGB(255, 0, 0);
    c->Graphics().FillRect(399, 299, 1, 1);
    // wide counts the pixels of an 800 x 300 canvas at scale s. At scale 2 that is 1600 x 600 =
    // 960000.
    const size_t wide = static_cast<size_t>(800 * s) * static_cast<size_t>(300 * s);
    ASSERT_LT(c->BackingCapacity(), wide);
    c->ReserveBacking(800, 300);
    EXPECT_GE(c->BackingCapacity(), wide);
    // What the canvas held is still there, and drawing goes on into it.
    const int last = static_cast<int>(400 * s) - 1, bottom = static_cast<int>(300 * s) - 1;
    // Reserving memory leaves the image at its current size.
    EXPECT_EQ(c->BackingImage().size(), QSize(static_cast<int>(400 * s), bottom + 1));
    EXPECT_EQ(QColor(c->BackingImage().pixel(last, bottom)), QColor(255, 0, 0));
    c->Graphics().ForeColor = Color::RGB(0, 0, 255);
    c->Graphics().FillRect(0, 0, 1, 1);
    EXPECT_EQ(QColor(c->BackingImage().pixel(0, 0)), QColor(0, 0, 255));
    // Growing to that size, and back, makes no memory; nor does a smaller
    // reservation.
    const uint64_t made = PixelMemory::AllocationsForTests();
    const uchar* memory = c->BackingImage().constBits();
    c->ReserveBacking(600, 200);
    c->SetBounds(0, 10, 800, 300);
    EXPECT_EQ(c->BackingImage().size(), QSize(static_cast<int>(800 * s), bottom + 1));
    // A resize that fits the reservation keeps the same pixel memory.
    EXPECT_EQ(c->BackingImage().constBits(), memory);
    c->SetBounds(10, 10, 400, 300);
    EXPECT_EQ(c->BackingImage().constBits(), memory);
    EXPECT_EQ(PixelMemory::AllocationsForTests(), made);
  }
}

TEST(Canvas, MemoryReservedAPieceAtATimeTouchesNoMoreThanEachPieceAllows) {
  ScaleGuard scale(2);
  const size_t wide = size_t{1600} * 600;
  // Budgets that end a call on a whole pixel, inside one, and on the
  // reservation's last byte, so the copy comes in a call of its own.
  for (size_t piece : {size_t{1} << 16, size_t{100003}, wide * 4 / 5}) {
    SCOPED_TRACE(piece);
    Window w;
    w.SetSize(900, 700);
    auto* c = w.Add<Canvas>();
    c->SetOpaque(true);
    c->SetBounds(10, 10, 400, 300);
    c->Graphics().ForeColor = Color::RGB(255, 0, 0);
    c->Graphics().FillRect(399, 299, 1, 1);
    const size_t before = c->BackingCapacity();
    int calls = 0;
    size_t spent = 0;
    // The cap on calls ends the loop even if the reservation never reports done.
    for (bool done = false; !done && calls < 100000; ++calls) {
      size_t budget = piece;
      // The budget is passed by reference and comes back reduced by the bytes that call used.
      done = c->ReserveBacking(800, 300, budget);
      ASSERT_LE(budget, piece);
      spent += piece - budget;
      // The memory is the canvas's only once it is whole.
      if (!done) {
        // Until the last call, the canvas keeps its old capacity.
        ASSERT_EQ(c->BackingCapacity(), before);
      }
    }
    EXPECT_GE(c->BackingCapacity(), wide);
    // Every byte of it written, a piece at a time, and the image copied in.
    EXPECT_GE(spent, wide * 4);
    // At 65536 bytes per call, 3840000 bytes need at least 59 calls.
    EXPECT_GE(static_cast<size_t>(calls), (wide * 4 + piece - 1) / piece);
    // The red point drawn at logical (399,299) covers pixel (799,599) at scale 2.
    EXPECT_EQ(QColor(c->BackingImage().pixel(799, 599)), QColor(255, 0, 0));
  }
}

TEST(Window, OpensControlsInOrderThenItself) {
  Window w;
  std::string order;
  auto* a = w.Add<Canvas>();
  auto* b = w.Add<Canvas>();
  a->Name = "a";
  b->Name = "b";
  a->Open.Bind([&] { order += "a"; });
  b->Open.Bind([&] { order += "b"; });
  w.Open.Bind([&] { order += "w"; });
  w.SetTitle("Fenwix");
  w.Show();
  // A second Show opens nothing again: each control opens once, in the order added, before the
  // window.
  w.Show();
  EXPECT_EQ(order, "abw");
  EXPECT_EQ(w.Title(), "Fenwix");
  EXPECT_EQ(w.FindControl("b"), b);
  EXPECT_EQ(w.FindControl("zz"), nullptr);
  w.Hide();
}

TEST(Window, CancelCloseKeepsTheWindowOpen) {
  Window w;
  w.Show();
  bool refuse = true;
  int closed = 0;
  w.CancelClose.Bind([&](bool) { return refuse; });
  w.CloseEvent.Bind([&] { ++closed; });
  // A refused close leaves the window shown and raises no CloseEvent.
  w.Close();
  EXPECT_TRUE(w.Visible());
  EXPECT_EQ(closed, 0);
  refuse = false;
  w.Close();
  EXPECT_FALSE(w.Visible());
  EXPECT_EQ(closed, 1);
}
