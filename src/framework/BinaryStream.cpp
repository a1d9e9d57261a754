#include "framework/BinaryStream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>

namespace {

std::string gFault;

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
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
  if (in.gcount() != length) return std::nullopt;
  // A file that grew meanwhile is read only up to the bound.
  return bytes;
}

bool BinaryStream::WriteAtomically(const FolderItem& file, const std::string& bytes) {
  if (!file.IsValid()) return false;
  std::string target = file.Path().string();
  std::string temp = target + ".tmp-XXXXXX";
  if (gFault == "create") return false;
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = gFault != "write" && WriteAll(fd, bytes);
  ok = ok && gFault != "flush" && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && gFault != "rename" && std::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

void BinaryStream::SetWriteFaultForTests(const std::string& step) { gFault = step; }
