#pragma once

#include <string>

#include "framework/Picture.h"

// The controls' project pictures, loaded by name from the bundle's
// resources once and kept; null when the file is missing.
namespace ControlArt {

PicturePtr Named(const std::string& name);

}  // namespace ControlArt
