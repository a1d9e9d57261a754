#pragma once

#include <functional>
#include <string>

// Whether an address may be fetched or opened: absolute http or https with
// a host, parsed strictly.
bool IsWebAddress(const std::string& url);

// Opens a web address in the desktop's browser. Anything that is not a web
// address is refused and nothing opens; the answer tells which happened.
bool ShowURL(const std::string& url);

// Tests record what would open instead of starting a browser; null returns
// to the desktop.
void SetShowURLHookForTests(std::function<void(const std::string&)> hook);
