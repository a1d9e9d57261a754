#include "framework/Window.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "framework/Clock.h"
#include "framework/Control.h"
#include "framework/MenuBar.h"
#include "framework/Mouse.h"
#include "framework/StateReset.h"
#include "framework/internal/FullScreenChange.h"
#include "framework/internal/Widgets.h"
#include "framework/internal/WindowSystem.h"

namespace {

// Swallows every event of a control's widget while the window tears its
// controls down, so no widget class (ours or a control kind's own) can
// raise a control event into handlers whose owners are gone.
class Muffler : public QObject {
 public:
  bool eventFilter(QObject*, QEvent*) override { return true; }
};

std::vector<Window*>& Registry() {
  static std::vector<Window*> windows;
  return windows;
}

// How long a change of full screen waits for the window system to make it.
constexpr int kFullScreenBoundMs = 5000;
// How long the window system's reports must stop before the window is taken
// as it shows, and how often it is looked at again while on its way.
constexpr int kSettleMs = 400;
constexpr int kSettleTries = 12;
// How long the mark of a window manager that has gone stays on the window:
// one that restarts, or is replaced, comes back within about a second and
// fills the screen again where it finds the mark.
constexpr int kOrphanedMarkMs = 2000;

std::array<int, 4> FrameOf(const QWidget& w) {
  QRect g = w.geometry();
  return {g.x(), g.y(), g.width(), g.height()};
}

// Whether the frame is the whole of a screen, as full screen makes it.
// Where the window system keeps the windows' places to itself, the place
// the toolkit gives is a guess of its own: a screen's size is enough.
bool FillsAScreen(const std::array<int, 4>& frame) {
  const bool placed = WindowSystem::Current().TellsPlaces();
  for (const QScreen* screen : QGuiApplication::screens()) {
    QRect g = screen->geometry();
    if (frame[2] != g.width() || frame[3] != g.height()) continue;
    if (!placed || (frame[0] == g.x() && frame[1] == g.y())) return true;
  }
  return false;
}

}  // namespace

Window::Window()
    : widget_(std::make_unique<WindowWidget>(*this)),
      fullScreen_(std::make_unique<FullScreenChange>()),
      changeBound_(std::make_unique<Timer>(kFullScreenBoundMs, Timer::kModeOff)),
      settle_(std::make_unique<Timer>(kSettleMs, Timer::kModeOff)),
      orphanedMark_(std::make_unique<Timer>(kOrphanedMarkMs, Timer::kModeOff)) {
  changeBound_->Action.Bind([this] { FullScreenChangeTimedOut(); });
  settle_->Action.Bind([this] { FullScreenSettled(); });
  orphanedMark_->Action.Bind([this] { FullScreenMarkOrphaned(); });
  Registry().push_back(this);
  // Watched from the first window on: a window manager that comes or goes
  // need not move a frame.
  WindowSystem::Current();
  contentWidth_ = widget_->Content()->width();
  contentHeight_ = widget_->Content()->height();
  SyncMenuBar(true);
}

Window::~Window() {
  auto& windows = Registry();
  windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
  // The subclass is gone already: no handler may run from here on, not even
  // for the focus and activation changes that hiding brings.
  destroying_ = true;
  if (shownMenuBar_) {
    auto& list = shownMenuBar_->windows_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  Muffler muffler;
  for (const auto& c : controls_) c->Widget()->installEventFilter(&muffler);
  widget_->hide();
  // Deepest controls first, later ones before earlier, so no widget is
  // freed twice whichever way the controls were nested.
  std::vector<int> depth(controls_.size(), 0);
  int deepest = 0;
  for (size_t i = 0; i < controls_.size(); ++i) {
    for (Control* p = controls_[i]->Parent(); p; p = p->Parent()) ++depth[i];
    deepest = std::max(deepest, depth[i]);
  }
  for (int d = deepest; d >= 0; --d) {
    for (size_t i = controls_.size(); i-- > 0;) {
      if (depth[i] == d) controls_[i].reset();
    }
  }
  controls_.clear();
}

void Window::Adopt(std::unique_ptr<Control> control) {
  control->order_ = static_cast<int>(controls_.size());
  controls_.push_back(std::move(control));
}

std::vector<Window*> Window::AllWindows() {
  return Registry();
}

void Window::Restack(Control& control) {
  QWidget* w = control.Widget();
  Control* next = nullptr;
  for (const auto& c : controls_) {
    if (c->order_ > control.order_ && c->Widget()->parentWidget() == w->parentWidget()) {
      next = c.get();
      break;
    }
  }
  if (next) {
    w->stackUnder(next->Widget());
  } else {
    w->raise();
  }
}

QWidget* Window::Widget() const {
  return widget_->Content();
}

Control* Window::FindControl(const std::string& name, int index) const {
  for (const auto& c : controls_) {
    if (c->Name == name && (index < 0 || c->Index == index)) return c.get();
  }
  return nullptr;
}

std::string Window::Title() const {
  return widget_->windowTitle().toStdString();
}

void Window::SetTitle(const std::string& title) {
  widget_->setWindowTitle(QString::fromStdString(title));
}

// The frame's geometry is that of the menu bar and content area together.
int Window::Left() const {
  return widget_->geometry().x();
}
int Window::Top() const {
  return widget_->geometry().y() + widget_->BarHeight();
}
int Window::Width() const {
  return contentWidth_;
}
int Window::Height() const {
  return contentHeight_;
}

// In full screen, and while a change of it is under way, the frame is the
// window system's: a new one would also make the toolkit drop full screen
// behind the window's back, or be refused while the toolkit keeps the size
// asked for, and the window would be laid out for a frame it does not
// have. The toolkit's state may be a late report of an earlier change, so
// what was asked and made counts too.
bool Window::FrameIsTheWindowSystems() const {
  return widget_->isFullScreen() || fullScreen_->Wanted() || fullScreen_->Made() ||
         fullScreen_->Changing();
}

void Window::SetBounds(int left, int top, int width, int height) {
  if (FrameIsTheWindowSystems()) return;
  int bar = widget_->BarHeight();
  widget_->setGeometry(left, top - bar, std::clamp(width, minWidth_, maxWidth_),
                       std::clamp(height, minHeight_, maxHeight_) + bar);
  widget_->LayoutFrame();
}

void Window::SetSize(int width, int height) {
  if (FrameIsTheWindowSystems()) return;
  widget_->resize(std::clamp(width, minWidth_, maxWidth_),
                  std::clamp(height, minHeight_, maxHeight_) + widget_->BarHeight());
  widget_->LayoutFrame();
}

void Window::SetPosition(int left, int top) {
  if (FrameIsTheWindowSystems()) return;
  QRect g = widget_->geometry();
  g.moveTo(left, top - widget_->BarHeight());
  widget_->setGeometry(g);
}

void Window::SetMinimumSize(int width, int height) {
  minWidth_ = std::max(0, width);
  minHeight_ = std::max(0, height);
  ApplySizeLimits();
}

void Window::SetMaximumSize(int width, int height) {
  maxWidth_ = std::max(minWidth_, width);
  maxHeight_ = std::max(minHeight_, height);
  ApplySizeLimits();
}

void Window::ApplySizeLimits(bool keepContent) {
  int bar = widget_->BarHeight();
  widget_->setMinimumSize(minWidth_, minHeight_ + bar);
  widget_->setMaximumSize(std::min(maxWidth_, QWIDGETSIZE_MAX),
                          std::min(maxHeight_ + bar, QWIDGETSIZE_MAX));
  bool framed = !FrameIsTheWindowSystems() && !(widget_->windowState() & Qt::WindowMaximized);
  if (keepContent && framed) widget_->resize(contentWidth_, contentHeight_ + bar);
  widget_->LayoutFrame();
}

void Window::SetMenuBarVisible(bool visible) {
  if (visible == menuBarVisible_) return;
  menuBarVisible_ = visible;
  ApplySizeLimits();
}

void Window::ContentResized(bool fromWindowSystem) {
  QWidget* content = widget_->Content();
  int dw = content->width() - contentWidth_;
  int dh = content->height() - contentHeight_;
  if (dw == 0 && dh == 0) return;
  contentWidth_ = content->width();
  contentHeight_ = content->height();
  ApplyLocks(nullptr, dw, dh);
  if (destroying_) return;
  if (fromWindowSystem) Resizing();
  if (destroying_) return;
  Resized();
}

void Window::ApplyLocks(const Control* parent, int dw, int dh) {
  for (const auto& c : controls_) {
    if (c->Parent() != parent) continue;
    int left = c->Left(), top = c->Top(), width = c->Width(), height = c->Height();
    if (c->LockRight) {
      if (c->LockLeft) {
        width += dw;
      } else {
        left += dw;
      }
    }
    if (c->LockBottom) {
      if (c->LockTop) {
        height += dh;
      } else {
        top += dh;
      }
    }
    if (left != c->Left() || top != c->Top() || width != c->Width() || height != c->Height()) {
      c->SetBounds(left, top, width, height);
    }
  }
}

void Window::ApplyTabOrder() {
  // Depth first through the nesting; siblings (the window's own controls,
  // a control's children, a page panel's controls) by TabIndex, then by
  // the order they were made.
  std::vector<QWidget*> chain;
  auto visit = [&](auto&& self, const Control* parent) -> void {
    std::vector<Control*> level;
    for (const auto& c : controls_) {
      if (c->Parent() == parent) level.push_back(c.get());
    }
    std::stable_sort(level.begin(), level.end(),
                     [](const Control* a, const Control* b) { return a->TabIndex < b->TabIndex; });
    for (Control* c : level) {
      if (c->AcceptFocus()) chain.push_back(c->Widget());
      self(self, c);
    }
  };
  visit(visit, nullptr);
  // Qt places only widgets that take the focus from a key or a click: one
  // that takes it only from SetFocus is placed as one for the moment, so
  // Tab goes on from its place.
  std::vector<QWidget*> setOnly;
  for (QWidget* w : chain) {
    if (w->focusPolicy() != Qt::NoFocus) continue;
    w->setFocusPolicy(Qt::TabFocus);
    setOnly.push_back(w);
  }
  for (size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
  for (QWidget* w : setOnly) w->setFocusPolicy(Qt::NoFocus);
}

void Window::RaiseOpenOnce() {
  if (opened_) return;
  opened_ = true;
  for (size_t i = 0; i < controls_.size(); ++i) controls_[i]->RaiseOpen();
  Open();
}

void Window::Show() {
  RaiseOpenOnce();
  ApplyTabOrder();
  widget_->show();
  widget_->raise();
  widget_->activateWindow();
}

void Window::Hide() {
  widget_->hide();
}

bool Window::Visible() const {
  return widget_->isVisible();
}

bool Window::Close() {
  return widget_->close();
}

bool Window::CloseForQuit() {
  if (!widget_->isVisible() || closing_) return true;
  quitting_ = true;
  bool closed = widget_->close();
  quitting_ = false;
  return closed;
}

void Window::Minimize() {
  widget_->showMinimized();
}

bool Window::IsMinimized() const {
  return widget_->isMinimized();
}

void Window::BringForward() {
  if (!widget_->isVisible()) return;
  if (widget_->isMinimized()) {
    widget_->setWindowState(widget_->windowState() & ~Qt::WindowMinimized);
    widget_->show();
  }
  widget_->raise();
  widget_->activateWindow();
}

bool Window::FullScreen() const {
  return fullScreen_->Wanted();
}

bool Window::ChangingFullScreen() const {
  return fullScreen_->Changing();
}

void Window::SetFullScreen(bool on, std::function<void()> done) {
  // Asked of a window system that would not do it, the window would only
  // say it is in full screen, or that it left while the frame stays the
  // screen's.
  if (on != FullScreen() && !FullScreenAvailable()) return;
  bool askToolkit = false;
  const bool wasChanging = fullScreen_->Changing();
  // The mark as the change starts: one taken off later lets a frame of the
  // screen's size out.
  if (on != FullScreen()) fullScreen_->Looked(WindowSystemReport());
  FullScreenChange::Outcome outcome = fullScreen_->Ask(on, std::move(done), askToolkit);
  if (askToolkit) AskToolkitForFullScreen(on);
  FollowFullScreen(wasChanging, std::move(outcome));
  // The toolkit may have been in that state already, and then reports
  // nothing: the frame may be the one asked for all the same.
  if (askToolkit && !destroying_) CheckFullScreenFrame();
}

void Window::AskToolkitForFullScreen(bool on) {
  if (on) {
    widget_->showFullScreen();
  } else {
    widget_->showNormal();
  }
}

void Window::TellToolkitFullScreen(bool on) {
  // Without showing a window that was hidden meanwhile.
  const Qt::WindowStates others = widget_->windowState() & ~Qt::WindowFullScreen;
  widget_->setWindowState(on ? others | Qt::WindowFullScreen : others);
}

FullScreenChange::Report Window::FullScreenReport() const {
  FullScreenChange::Report r;
  r.full = widget_->isFullScreen();
  r.frame = FrameOf(*widget_);
  r.fillsAScreen = FillsAScreen(r.frame);
  QRect g = widget_->screen() ? widget_->screen()->geometry() : widget_->geometry();
  r.screen = {g.x(), g.y(), g.width(), g.height()};
  r.screenSized = r.frame[2] >= g.width() && r.frame[3] >= g.height();
  return r;
}

void Window::FollowFullScreen(bool wasChanging, FullScreenChange::Outcome outcome) {
  // The bound runs from the start of a change, whatever reports come.
  if (!fullScreen_->Changing()) {
    changeBound_->SetMode(Timer::kModeOff);
  } else if (!wasChanging) {
    changeBound_->SetMode(Timer::kModeSingle);
  }
  if (outcome.askToolkit && !destroying_) TellToolkitFullScreen(fullScreen_->Wanted());
  // Whoever asked hears it first, then everyone.
  if (outcome.done) outcome.done();
  if (outcome.changed && !destroying_) FullScreenChanged();
}

void Window::FullScreenStateChanged() {
  CheckFullScreenFrame();
}

void Window::CheckFullScreenFrame() {
  const bool wasChanging = fullScreen_->Changing();
  lastReportMicros_ = Clock::NowMicros();
  // Looked at again once the reports stop.
  settleTries_ = 0;
  settle_->SetMode(Timer::kModeSingle);
  FollowFullScreen(wasChanging, fullScreen_->Reported(FullScreenReport()));
}

void Window::FullScreenSettled() {
  if (destroying_ || !widget_->isVisible()) return;
  const FullScreenChange::Report r = WindowSystemReport();
  const bool wasChanging = fullScreen_->Changing();
  FullScreenChange::Outcome outcome = fullScreen_->Settled(r);
  const bool on = fullScreen_->Wanted();
  if (!fullScreen_->Changing()) {
    // The toolkit missed what the window system did: telling it asks the
    // window system for the state it is in already.
    if (widget_->isFullScreen() != on) TellToolkitFullScreen(on);
    // Nobody is left to take the mark off, and a window manager started
    // later would fill the screen again unasked; but one that restarts
    // would, and should, and is given the time to.
    if (!on && r.full && r.marked && !r.available && orphanedMark_->Mode() == Timer::kModeOff) {
      orphanedMark_->SetMode(Timer::kModeSingle);
    }
  }
  FollowFullScreen(wasChanging, std::move(outcome));
  if (destroying_) return;
  // Still on its way: looked at again for a while.
  const bool onItsWay = fullScreen_->Changing() || !fullScreen_->Shown(r).has_value();
  if (onItsWay && ++settleTries_ < kSettleTries) settle_->SetMode(Timer::kModeSingle);
}

void Window::FullScreenMarkOrphaned() {
  if (destroying_ || !widget_->isVisible()) return;
  // A window manager that came back meanwhile found the mark: it is its
  // own, and it may have filled the screen again already. One still
  // starting on a busy machine holds the screen before it says anything.
  WindowSystem& system = WindowSystem::Current();
  if (FullScreenAvailable() || fullScreen_->Wanted() || system.ManagerRuns()) return;
  if (system.FullScreenMarked(*this).value_or(false)) system.ClearFullScreenMark(*this);
}

void Window::WindowManagerChanged() {
  if (destroying_ || !widget_->isVisible()) return;
  // The mark of one that has gone waits from the last going on.
  orphanedMark_->Reset();
  // Looked at as after a report: the window manager may have given the
  // frames back, or be about to take the window in.
  settleTries_ = 0;
  settle_->SetMode(Timer::kModeSingle);
}

void Window::WindowSystemReported() {
  if (destroying_) return;
  // However late it comes, and whatever the toolkit makes of it: the window
  // follows what the window system shows once it settles.
  lastReportMicros_ = Clock::NowMicros();
  settleTries_ = 0;
  settle_->SetMode(Timer::kModeSingle);
}

void Window::FullScreenChangeTimedOut() {
  if (destroying_) return;
  // The window is as the window system's own mark says, where it can be
  // read: the toolkit's state may be no more than what it was asked.
  const FullScreenChange::Report r = WindowSystemReport();
  const bool wasChanging = fullScreen_->Changing();
  FullScreenChange::Outcome outcome = fullScreen_->BoundExpired(r);
  if (widget_->isFullScreen() != fullScreen_->Wanted())
    TellToolkitFullScreen(fullScreen_->Wanted());
  FollowFullScreen(wasChanging, std::move(outcome));
}

FullScreenChange::Report Window::WindowSystemReport() const {
  FullScreenChange::Report r = FullScreenReport();
  const std::optional<bool> marked = WindowSystem::Current().FullScreenMarked(*this);
  if (marked) r.full = *marked;
  r.marked = marked.has_value();
  r.available = FullScreenAvailable();
  return r;
}

std::optional<bool> Window::FullScreenShownFor(int milliseconds) const {
  if (!widget_->isVisible()) return std::nullopt;
  if (Clock::NowMicros() - lastReportMicros_ < int64_t{milliseconds} * 1000) return std::nullopt;
  return fullScreen_->Shown(WindowSystemReport());
}

bool Window::FullScreenAvailable() const {
  return WindowSystem::Current().DoesFullScreen();
}

std::optional<Window::Margins> Window::Decoration() const {
  const QWindow* handle = widget_->windowHandle();
  if (!handle || !handle->isExposed()) return std::nullopt;
  QMargins m = handle->frameMargins();
  return Margins{m.left(), m.top(), m.right(), m.bottom()};
}

int Window::MenuBarHeight() const {
  return widget_->BarHeight();
}

bool Window::IsActive() const {
  return widget_->isActiveWindow();
}

void Window::Refresh() {
  for (const auto& c : controls_) c->Invalidate();
  widget_->Content()->repaint();
}

void Window::SetFocus() {
  widget_->Content()->setFocus(Qt::OtherFocusReason);
}

int Window::MouseX() const {
  return widget_->Content()->mapFromGlobal(QPoint(Mouse::ScreenX(), Mouse::ScreenY())).x();
}

int Window::MouseY() const {
  return widget_->Content()->mapFromGlobal(QPoint(Mouse::ScreenX(), Mouse::ScreenY())).y();
}

void Window::SetMouseCursor(::MouseCursor cursor) {
  bool hidingChanged = (cursor == ::MouseCursor::Invisible) != CursorHidden();
  cursor_ = cursor;
  ApplyMouseCursor(*widget_, cursor);
  if (hidingChanged) {
    for (const auto& c : controls_) c->ApplyCursor();
  }
}

void Window::SetCursorHidden(bool hidden) {
  SetMouseCursor(hidden ? ::MouseCursor::Invisible : ::MouseCursor::None);
}
