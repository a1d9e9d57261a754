#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "framework/FolderItem.h"

// Whole-file reads and safe rewrites.
namespace BinaryStream {

// The file's bytes, or nothing when it is missing, not a regular file,
// larger than maxBytes or unreadable.
std::optional<std::string> ReadAll(const FolderItem& file, int64_t maxBytes);

// Writes to a temporary file in the same folder, flushes it and renames it
// over the old file, so a failed or interrupted write never loses what was
// there. Answers false when any step fails. The file keeps its mode; the
// temporary files that killed writes of it left behind are removed.
bool WriteAtomically(const FolderItem& file, const std::string& bytes);

// Tests make a chosen step of the next writes fail: "create", "write",
// "flush" or "rename". An empty text clears it.
void SetWriteFaultForTests(const std::string& step);

}  // namespace BinaryStream
