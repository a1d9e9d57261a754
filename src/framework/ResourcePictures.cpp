#include "framework/ResourcePictures.h"

#include <map>

#include "framework/FolderItem.h"
#include "framework/StateReset.h"

namespace {

// A missing picture is remembered too: the bundle does not change while
// the program runs.
std::map<std::string, PicturePtr>& Loaded() {
  static std::map<std::string, PicturePtr> loaded;
  return loaded;
}

[[maybe_unused]] const bool kReset = StateReset::Register([] { Loaded().clear(); });

}  // namespace

PicturePtr ResourcePictures::Named(const std::string& name) {
  auto& loaded = Loaded();
  auto found = loaded.find(name);
  if (found != loaded.end()) return found->second;
  // Child refuses names that would lead out of the folder.
  FolderItem file = ResourcesFolder().Child(name + ".png");
  PicturePtr picture = file.IsRegularFile() ? Picture::Load(file.Path().string()) : nullptr;
  loaded.emplace(name, picture);
  return picture;
}

PicturePtr ResourcePictures::ForScale(const std::string& name, int scale) {
  if (scale >= 2) {
    if (PicturePtr retina = Named(name + "Retina")) return retina;
  }
  return Named(name);
}

void ResourcePictures::Forget() {
  Loaded().clear();
}
