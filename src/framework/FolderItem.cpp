/*
 * Wraps a path with filesystem queries and changes that report failure by return value, never by
 * exception, since each std::filesystem call takes an error_code. The data and config folders come
 * from XDG variables, falling back under a home folder found from HOME or the user database. The
 * resources folder is worked out from the executable's path unless a test has set the file-level
 * override.
 */
#include "framework/FolderItem.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "framework/BinaryStream.h"

namespace fs = std::filesystem;

namespace {

// Empty means no override; only SetResourcesFolderForTests sets it.
std::filesystem::path gResourcesOverride;

// $HOME, or the account's folder from the user database when the variable
// is missing or empty; never a folder that every user can write. Empty when
// neither knows one.
fs::path HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home);
  // A size hint from the system, or 16384 when it gives none.
  long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(hint > 0 ? static_cast<size_t>(hint) : 16384);
  for (;;) {
    passwd entry{};
    passwd* found = nullptr;
    int error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
    // ERANGE means the record did not fit: double and retry until the buffer reaches 1 MiB (six
    // doublings from 16384); ERANGE at that size returns empty.
    if (error == ERANGE && buffer.size() < (1u << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    // A relative home folder is refused, giving an invalid item.
    if (error != 0 || !found || !found->pw_dir || found->pw_dir[0] != '/') return {};
    return fs::path(found->pw_dir);
  }
}

fs::path EnvFolder(const char* variable, const char* fallbackUnderHome) {
  const char* value = std::getenv(variable);
  if (value && *value == '/') return fs::path(value);
  fs::path home = HomeFolder();
  return home.empty() ? fs::path() : home / fallbackUnderHome;
}

}  // namespace

bool FolderItem::Exists() const {
  std::error_code ec;
  return !path_.empty() && fs::exists(path_, ec);
}

bool FolderItem::IsFolder() const {
  std::error_code ec;
  return !path_.empty() && fs::is_directory(path_, ec);
}

bool FolderItem::IsRegularFile() const {
  std::error_code ec;
  return !path_.empty() && fs::is_regular_file(path_, ec);
}

int64_t FolderItem::Length() const {
  std::error_code ec;
  auto size = fs::file_size(path_, ec);
  // file_size fails for folders and missing paths, so both give -1.
  return ec ? -1 : static_cast<int64_t>(size);
}

FolderItem FolderItem::Child(const std::string& name) const {
  // A child is one name inside this folder, never a way out of it.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
    return FolderItem();
  }
  return FolderItem(path_ / name);
}

FolderItem FolderItem::Parent() const {
  // A root is its own parent, so the parent of "/" is an invalid item.
  if (path_.empty() || !path_.has_parent_path() || path_.parent_path() == path_) {
    return FolderItem();
  }
  return FolderItem(path_.parent_path());
}

std::vector<FolderItem> FolderItem::Items() const {
  std::vector<FolderItem> items;
  std::error_code ec;
  if (!IsFolder()) return items;
  // An error on opening or advancing ends the listing with whatever was gathered.
  for (fs::directory_iterator it(path_, ec), end; !ec && it != end; it.increment(ec)) {
    items.emplace_back(it->path());
  }
  std::sort(items.begin(), items.end(),
            [](const FolderItem& a, const FolderItem& b) { return a.Name() < b.Name(); });
  return items;
}

FolderItem FolderItem::Item(int index) const {
  // Lists and sorts the whole folder on every call, so stepping Item(1) to Item(Count()) rereads
  // it each time.
  auto items = Items();
  if (index < 1 || index > static_cast<int>(items.size())) return FolderItem();
  return items[index - 1];
}

bool FolderItem::CreateAsFolder() const {
  std::error_code ec;
  // create_directory answers false for a folder that already exists, so IsFolder makes that a
  // success; a file of that name stays a failure.
  return !path_.empty() && (fs::create_directory(path_, ec) || IsFolder());
}

bool FolderItem::CreateFolders() const {
  std::error_code ec;
  return !path_.empty() && (fs::create_directories(path_, ec) || IsFolder());
}

bool FolderItem::Delete() const {
  std::error_code ec;
  // Removes a file or an empty folder only; a full folder or a missing path gives false.
  return !path_.empty() && fs::remove(path_, ec);
}

bool FolderItem::MoveToFreeName(const FolderItem& target) const {
  if (path_.empty() || !target.IsValid()) return false;
  if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.path_.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  // Only EINVAL or ENOSYS, where the flag or the call is unsupported, falls back; EEXIST and any
  // other error are a refusal.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system that cannot refuse to replace: look first.
  std::error_code ec;
  // symlink_status, so even a dangling link at target counts as taken.
  if (fs::symlink_status(target.path_, ec).type() != fs::file_type::not_found || ec) return false;
  fs::rename(path_, target.path_, ec);
  return !ec;
}

FolderItem SpecialFolder::ApplicationData() {
  return FolderItem(EnvFolder("XDG_DATA_HOME", ".local/share"));
}

FolderItem SpecialFolder::Preferences() {
  return FolderItem(EnvFolder("XDG_CONFIG_HOME", ".config"));
}

FolderItem SpecialFolder::Temporary() {
  std::error_code ec;
  // On failure the path is empty, so the item is invalid.
  return FolderItem(fs::temp_directory_path(ec));
}

FolderItem ExecutableFile() {
  std::error_code ec;
  // On error read_symlink gives an empty path; Qt's answer replaces it only while an application
  // object exists.
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec && QCoreApplication::instance()) {
    self = fs::path(QCoreApplication::applicationFilePath().toStdString());
  }
  return FolderItem(self);
}

FolderItem ResourcesFolder() {
  if (!gResourcesOverride.empty()) return FolderItem(gResourcesOverride);
  // /app/bin/game gives /app/bin, then /app, then /app/Resources.
  return ExecutableFile().Parent().Parent().Child("Resources");
}

void SetResourcesFolderForTests(const std::filesystem::path& folder) {
  gResourcesOverride = folder;
}
