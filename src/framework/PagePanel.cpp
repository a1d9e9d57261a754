#include "framework/PagePanel.h"

#include <QResizeEvent>

#include "framework/Window.h"
#include "framework/internal/Widgets.h"

namespace {

// Each page is a plain child widget as large as the panel; showing one and
// hiding the others switches every control on them at once.
class PagePanelWidget : public ControlWidget {
 public:
  using ControlWidget::ControlWidget;

 protected:
  void resizeEvent(QResizeEvent* e) override {
    ControlWidget::resizeEvent(e);
    for (QWidget* page : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      page->setGeometry(rect());
    }
  }
};

}  // namespace

PagePanel::PagePanel(::Window& window)
    : Control(window, new PagePanelWidget(*this, window.Widget())) {
  widget_->show();
}

PagePanel::~PagePanel() = default;

QWidget* PagePanel::Page(int page) const {
  auto found = pages_.find(page);
  if (found != pages_.end()) return found->second;
  auto* host = new QWidget(widget_);
  host->setMouseTracking(true);
  host->setFocusPolicy(Qt::NoFocus);
  host->setGeometry(widget_->rect());
  host->setVisible(page == value_);
  pages_[page] = host;
  return host;
}

QWidget* PagePanel::HostFor(const Control& child) const {
  auto found = pageOf_.find(&child);
  if (found == pageOf_.end()) found = pageOf_.emplace(&child, value_).first;
  return Page(found->second);
}

void PagePanel::AddToPage(Control& control, int page) {
  if (control.ParentWindow() != ParentWindow()) return;
  pageOf_[&control] = page;
  control.SetParent(this);
}

int PagePanel::PageOf(const Control& control) const {
  if (control.Parent() != this) return -1;
  auto found = pageOf_.find(&control);
  return found != pageOf_.end() ? found->second : -1;
}

void PagePanel::SetValue(int page) {
  if (page == value_) return;
  value_ = page;
  for (auto& [number, host] : pages_) {
    if (number != page) host->hide();
  }
  Page(page)->show();
}

void PagePanel::SetBounds(int left, int top, int width, int height) {
  Control::SetBounds(left, top, width, height);
  // Hidden widgets get their resize event only when shown: keep the pages
  // in step now.
  for (auto& entry : pages_) entry.second->setGeometry(widget_->rect());
}
