#pragma once

#include <string>

#include "framework/Picture.h"

// The bundle's pictures by name: Name.png in the resources folder, loaded
// on first use and kept for the run. Every caller gets the same picture.
namespace ResourcePictures {

// Null when the bundle has no picture of that name.
PicturePtr Named(const std::string& name);

// The picture to draw at a backing scale: NameRetina, the double-size
// variant, at a scale of 2 or more when the bundle has one, else Name.
PicturePtr ForScale(const std::string& name, int scale);

// Forgets every loaded picture, so the next use loads it again.
void Forget();

}  // namespace ResourcePictures
