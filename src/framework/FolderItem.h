#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A file or folder by path; it need not exist.
class FolderItem {
 public:
  FolderItem() = default;
  explicit FolderItem(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& Path() const { return path_; }
  std::string Name() const { return path_.filename().string(); }
  bool IsValid() const { return !path_.empty(); }
  bool Exists() const;
  bool IsFolder() const;
  bool IsRegularFile() const;
  int64_t Length() const;  // -1 when it cannot be told

  FolderItem Child(const std::string& name) const;
  FolderItem Parent() const;

  // The folder's items sorted by name, so every machine lists alike;
  // Count and Item are 1-based as the callers use them.
  std::vector<FolderItem> Items() const;
  int Count() const { return static_cast<int>(Items().size()); }
  FolderItem Item(int index) const;

  bool CreateAsFolder() const;  // one level
  bool CreateFolders() const;   // with every missing parent
  bool Delete() const;
  // Renames the item to target only while nothing is there: whatever lies
  // at target is never replaced. False when target is taken or the move
  // fails.
  bool MoveToFreeName(const FolderItem& target) const;

 private:
  std::filesystem::path path_;
};

// The home folder ~ is $HOME, or the account's folder in the user database
// when HOME is missing or empty; with neither the folders below are invalid
// items.
namespace SpecialFolder {

// $XDG_DATA_HOME when absolute, else ~/.local/share.
FolderItem ApplicationData();
// $XDG_CONFIG_HOME when absolute, else ~/.config.
FolderItem Preferences();
FolderItem Temporary();

}  // namespace SpecialFolder

// The running program's file, and the bundle's resources folder
// (Resources beside the folder that holds the program).
FolderItem ExecutableFile();
FolderItem ResourcesFolder();
// Tests point the bundle at the built resources.
void SetResourcesFolderForTests(const std::filesystem::path& folder);
