#pragma once

#include <map>

#include "framework/Control.h"

// A panel of pages that shows one page at a time. Each control on it lies
// on one page and keeps its window coordinates; the panel and its pages are
// transparent, so what lies behind shows through.
class PagePanel : public Control {
 public:
  explicit PagePanel(::Window& window);
  ~PagePanel() override;

  // The page shown. Any whole number names a page; a page nobody put a
  // control on shows nothing.
  int Value() const { return value_; }
  void SetValue(int page);

  // Moves a control onto a page of this panel. A control moved in with
  // SetParent lands on the page shown at that moment.
  void AddToPage(Control& control, int page);
  // The page a control lies on, or -1 when it is not on this panel.
  int PageOf(const Control& control) const;

  void SetBounds(int left, int top, int width, int height) override;

 private:
  QWidget* HostFor(const Control& child) const override;
  QWidget* Page(int page) const;

  int value_ = 0;
  mutable std::map<const Control*, int> pageOf_;
  mutable std::map<int, QWidget*> pages_;  // children of the panel's widget
};
