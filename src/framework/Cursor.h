#pragma once

// The mouse cursors a window or control can show. None shows no cursor of
// its own: a control then shows its window's, a window the standard arrow.
enum class MouseCursor { None, Arrow, FingerPointer, Invisible };
