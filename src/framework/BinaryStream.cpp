/*
 * Reads whole files up to a size bound, and rewrites a file by writing a new temporary file beside
 * it, flushing it and renaming it over the old one. WriteAtomically first removes leftovers that
 * match the temporary name pattern, then creates a fresh temporary with O_EXCL, copies the old
 * file's mode onto it, and unlinks it on any failed step. A single shared string names a step that
 * tests want to fail; StateReset empties it again.
 */
#include "framework/BinaryStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "framework/StateReset.h"

namespace {

std::string gFault;
[[maybe_unused]] const bool kReset = StateReset::Register([] { gFault.clear(); });

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  // Loops because write may take fewer bytes than asked; EINTR is retried, and a zero return
  // counts as failure so the loop cannot spin forever.
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

constexpr char kTemporaryInfix[] = ".tmp-";
constexpr size_t kTemporarySuffixLength = 6;

// Leftovers of writes killed half-way: "<name>.tmp-" and six characters.
void RemoveStaleTemporaries(const std::filesystem::path& target) {
  namespace fs = std::filesystem;
  // For target "save.dat" the prefix is "save.dat.tmp-" (13 characters), so only 19-character
  // names starting with it are removed.
  const std::string prefix = target.filename().string() + kTemporaryInfix;
  fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::error_code ec;
  // Paths are gathered first and removed after the scan, so the folder does not change while it is
  // being iterated; scan and removal errors are ignored.
  std::vector<fs::path> stale;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::error_code typeError;
    if (name.size() == prefix.size() + kTemporarySuffixLength && name.rfind(prefix, 0) == 0 &&
        it->is_regular_file(typeError)) {
      stale.push_back(it->path());
    }
  }
  for (const fs::path& p : stale) fs::remove(p, ec);
}

// A new file beside the target, made as any new file is (its mode follows
// the umask). Answers the descriptor, or -1.
int CreateTemporary(const std::string& target, std::string& temp) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 pick(seed());
  // sizeof counts the terminating NUL, so the range 0 to sizeof - 2 covers exactly the 62 letters.
  std::uniform_int_distribution<size_t> letter(0, sizeof kLetters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = target + kTemporaryInfix;
    for (size_t i = 0; i < kTemporarySuffixLength; ++i) temp += kLetters[letter(pick)];
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // A name clash (EEXIST) tries new letters; any other open error gives up at once with -1.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

std::optional<std::string> BinaryStream::ReadAll(const FolderItem& file, int64_t maxBytes) {
  if (!file.IsRegularFile()) return std::nullopt;
  int64_t length = file.Length();
  if (length < 0 || length > maxBytes) return std::nullopt;
  std::ifstream in(file.Path(), std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  bytes.resize(static_cast<size_t>(length));
  in.read(bytes.data(), length);
  // Also rejects a file that shrank between Length and the read.
  if (in.gcount() != length) return std::nullopt;
  // A file that grew meanwhile is read only up to the bound.
  return bytes;
}

bool BinaryStream::WriteAtomically(const FolderItem& file, const std::string& bytes) {
  if (!file.IsValid()) return false;
  std::string target = file.Path().string();
  RemoveStaleTemporaries(file.Path());
  if (gFault == "create") return false;
  std::string temp;
  int fd = CreateTemporary(target, temp);
  if (fd < 0) return false;
  // A rewrite keeps the mode the file had.
  struct stat old {};
  // Only when the target already exists as a regular file; a new file keeps the mode the umask
  // gave it.
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
  bool ok = gFault != "write" && WriteAll(fd, bytes);
  ok = ok && gFault != "flush" && ::fsync(fd) == 0;
  // close runs even after a failed write or fsync, so the descriptor is always closed, and its own
  // failure fails the rewrite.
  ok = (::close(fd) == 0) && ok;
  ok = ok && gFault != "rename" && std::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

void BinaryStream::SetWriteFaultForTests(const std::string& step) {
  gFault = step;
}
