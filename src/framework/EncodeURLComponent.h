#pragma once

#include <string>

// Text as one component of an address: every byte but the unreserved
// letters, digits and "-._~" becomes a percent escape ("/" is "%2F").
std::string EncodeURLComponent(const std::string& text);
