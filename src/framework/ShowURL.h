#pragma once

#include <functional>
#include <string>

// Whether an address may be fetched or opened: absolute http or https with
// a host, parsed strictly.
bool IsWebAddress(const std::string& url);

// Opens a web address in the desktop's browser, for the player. Anything
// that is not a web address is refused and nothing opens; the answer tells
// which happened. The desktop's opener runs on its own; should it find no
// way to open the page (no browser), the player is told so in a message
// with the address, to open it by hand, once the opener has ended.
bool ShowURL(const std::string& url);

// Tests record what would open instead of starting a browser; null returns
// to the desktop.
void SetShowURLHookForTests(std::function<void(const std::string&)> hook);
// Tests run a program of their own as the desktop's opener, the address its
// one argument; empty: the desktop's again.
void SetURLOpenerForTests(const std::string& program);
