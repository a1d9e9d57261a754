#pragma once

#include <QUrl>
#include <string>

// The one gate for addresses the program fetches or opens: absolute http
// or https with a host. Anything else (file:, data:, javascript:, a path
// alone) is refused.
bool IsWebUrl(const QUrl& url);
// Parsed strictly; an address with blanks or stray characters is invalid.
QUrl ParseWebAddress(const std::string& text);
