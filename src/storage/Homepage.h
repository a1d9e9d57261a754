#pragma once

#include <string>

namespace Globals {

// The game's homepage: the address the last update file named, or the
// built-in one while none (or none that is a web address) is stored.
std::string GetHomepage();

}  // namespace Globals
