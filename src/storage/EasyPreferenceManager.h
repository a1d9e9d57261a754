#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/Color.h"
#include "framework/FolderItem.h"
#include "storage/StrLong.h"

class KeyList;

// The preferences file: one keyed list in binary form holding a header,
// every stored setting, the window bounds and the highscore table.
namespace EasyPreferenceManager {

// Files above this size are not read.
inline constexpr int64_t kMaxFileBytes = 16 * 1024 * 1024;

// The list being written or read; null outside PreferencesWrite and
// PreferencesRead.
extern std::unique_ptr<KeyList> TheList;

// Writes the whole file. A failed write reports "Error saving preferences."
// and leaves the earlier file as it was; a file that could not be read or
// decoded at start-up is first kept beside itself under the first free name
// of "<name>.unreadable", "<name>.unreadable-2", ...
void PreferencesWrite();
// Reads the file (or the one at the earlier location) into the settings,
// the window bounds and the highscore table; a missing item gives its
// default. A damaged file shows the keyed list's message once at most.
void PreferencesRead();

// Appends one item to TheList: numbers as StrLong text, Booleans as
// "true"/"false", colours as nine digits.
void SaveItem(const std::string& value, const std::string& key);
void SaveItem(const char* value, const std::string& key);
void SaveItem(bool value, const std::string& key);
void SaveItem(int32_t value, const std::string& key);
void SaveItem(int64_t value, const std::string& key);
void SaveItem(double value, const std::string& key);
void SaveItem(const Color& value, const std::string& key);

// Whether TheList holds the key; value gets its content or "".
bool ItemGetter(const std::string& key, std::string& value);
void WriteHeader();

// Each sets target from the item, or to the default when it is missing. A
// present but empty item reads as 0, false or "".
void LoadItem(double& target, const std::string& key, double defaultValue);
// True when the first character is t, b or 1 (either case).
void LoadItem(bool& target, const std::string& key, bool defaultValue);
void LoadItem(std::string& target, const std::string& key, const std::string& defaultValue);
// Saturates at the Int32 range; fractions are cut off.
void LoadItem(int32_t& target, const std::string& key, int32_t defaultValue);

// Number to text as the stored records write numbers (storage/StrLong.h).
using ::StrLong;

// The file's place (it need not exist), or an invalid item when its folder
// is missing and not to be, or cannot be, created.
FolderItem GetPrefFile(bool create);

}  // namespace EasyPreferenceManager
