/*
 * Caches pictures by name for the life of the program; a missing file is cached as null as well,
 * so the disk is checked only once per name.
 */
#include "controls/ControlArt.h"

#include <map>

#include "framework/FolderItem.h"

namespace ControlArt {

PicturePtr Named(const std::string& name) {
  static std::map<std::string, PicturePtr> loaded;
  auto found = loaded.find(name);
  if (found != loaded.end()) return found->second;
  FolderItem file = ResourcesFolder().Child(name + ".png");
  PicturePtr p = file.Exists() ? Picture::Load(file.Path().string()) : nullptr;
  loaded[name] = p;
  return p;
}

}  // namespace ControlArt
