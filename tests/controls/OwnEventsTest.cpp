// Each control handles some of its base class's events itself; its owner
// sees only the events the control raises. Checked when compiling.

#include "controls/EmbossStaticText.h"
#include "controls/SmallCheckbox.h"
#include "controls/SmallPopupBlack.h"
#include "controls/cButtonBlack.h"
#include "controls/cDoubleBufferCanvas.h"
#include "controls/cKeyDisplay.h"

namespace {

// clang-format off
template <class T> concept BindsPaint = requires(T& c) { c.Paint; };
template <class T> concept BindsMouseDown = requires(T& c) { c.MouseDown; };
template <class T> concept BindsMouseDrag = requires(T& c) { c.MouseDrag; };
template <class T> concept BindsMouseUp = requires(T& c) { c.MouseUp; };
template <class T> concept BindsKeyDown = requires(T& c) { c.KeyDown; };
template <class T> concept BindsGotFocus = requires(T& c) { c.GotFocus; };
template <class T> concept BindsOpen = requires(T& c) { c.Open; };
// clang-format on

static_assert(BindsPaint<Canvas> && BindsMouseDown<Canvas> && BindsKeyDown<Canvas>);

static_assert(BindsOpen<cButtonBlack>);
static_assert(!BindsPaint<cButtonBlack> && !BindsMouseDown<cButtonBlack> &&
              !BindsMouseDrag<cButtonBlack> && !BindsMouseUp<cButtonBlack> &&
              !BindsKeyDown<cButtonBlack> && !BindsGotFocus<cButtonBlack>);

// The popup raises a KeyDown of its own, asked before its key handling.
static_assert(BindsOpen<SmallPopupBlack> && BindsKeyDown<SmallPopupBlack>);
static_assert(!BindsPaint<SmallPopupBlack> && !BindsMouseDown<SmallPopupBlack> &&
              !BindsGotFocus<SmallPopupBlack>);

// The checkbox raises a MouseDown of its own.
static_assert(BindsOpen<SmallCheckbox> && BindsMouseDown<SmallCheckbox>);
static_assert(!BindsPaint<SmallCheckbox> && !BindsMouseDrag<SmallCheckbox> &&
              !BindsMouseUp<SmallCheckbox> && !BindsKeyDown<SmallCheckbox>);

static_assert(BindsOpen<cKeyDisplay>);
static_assert(!BindsPaint<cKeyDisplay> && !BindsMouseDown<cKeyDisplay> &&
              !BindsKeyDown<cKeyDisplay> && !BindsGotFocus<cKeyDisplay>);

static_assert(!BindsPaint<EmbossStaticText>);

// The redrawable canvas raises a Paint of its own.
static_assert(BindsPaint<cDoubleBufferCanvas>);

}  // namespace
