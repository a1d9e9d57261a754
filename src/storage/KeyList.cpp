/*
 * Keeps an ordered list of keyed byte contents, converts it to and from a length-prefixed binary
 * form, and reads a tagged text form. Input gathers in sDataBuffer, and the first AddData settles
 * which form it is. In binary form each AddData parses on from iFarthestBufferPosition, appending
 * every item that is now complete and leaving a partial one in the buffer. In text form nothing is
 * parsed ahead: GetItem searches the buffer for each tag. GetData turns the held items back into
 * bytes through ToString, and damage messages go through ReportDamage, which live ReadScope
 * objects hold to one.
 */
#include "storage/KeyList.h"

#include <algorithm>
#include <stdexcept>

#include "framework/Dialogs.h"
#include "storage/StrLong.h"

namespace {

// Count of live ReadScope objects, and whether the one message they allow has shown; every KeyList
// shares them, nested ones included.
int gReadScopes = 0;
bool gScopeMessageShown = false;

// Keys longer than the key-length byte holds are cut, so the record stays
// readable rather than shifting every later byte.
constexpr size_t kMaxKeyLength = 255;

// Writes the low width bytes of value, most significant first; width 2 and value 300 give 0x01
// then 0x2C.
void AppendBigEndian(std::string& out, uint32_t value, int width) {
  for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) {
    out.push_back(static_cast<char>((value >> shift) & 0xFF));
  }
}

}  // namespace

// Only the outermost scope clears the flag, so opening an inner scope does not allow a second
// message.
KeyList::ReadScope::ReadScope() {
  if (gReadScopes++ == 0) gScopeMessageShown = false;
}

KeyList::ReadScope::~ReadScope() {
  --gReadScopes;
}

// Outside any ReadScope, every call shows its message.
void KeyList::ReportDamage(const std::string& message) {
  if (gReadScopes > 0) {
    if (gScopeMessageShown) return;
    gScopeMessageShown = true;
  }
  MsgBox(message);
}

KeyList::KeyList() {
  iFarthestBufferPosition = 1;
}

// Binary parsing resumes at iFarthestBufferPosition each time. An item split across pieces is
// therefore taken once the piece that finishes it arrives, and items already taken are not taken
// again.
void KeyList::AddData(const std::string& data) {
  sDataBuffer += data;
  if (iFormatType == 0 && !bFormatDecided) DetermineInputFormat();
  if (BinaryFormat) iFarthestBufferPosition = ParseBinaryData();
}

// Moving data into the buffer leaves data empty. The delegated call then appends nothing but still
// decides the form and parses.
void KeyList::AddData(std::string&& data) {
  if (sDataBuffer.empty()) {
    sDataBuffer = std::move(data);
    data = std::string();
  }
  AddData(data);
}

// With BinaryFormat already set, the input is not examined. Otherwise it counts as text when a '<'
// lies within the first 29 bytes, its '>' within 32 bytes of it, and the '>' after the first "</"
// within 32 bytes of that. For "<username>Bob</username>": '<' is at 0, '>' at 9, "</" at 13 and
// its '>' at 23, a distance of 10, so the input is text.
void KeyList::DetermineInputFormat() {
  bFormatDecided = true;
  if (BinaryFormat) {
    iFormatType = -1;
    return;
  }
  // Positions below are 0-based; the limits compare distances, so they
  // read the same as with 1-based positions.
  const std::string& buf = sDataBuffer;
  const size_t npos = std::string::npos;
  bool text = false;
  size_t a = buf.find('<');
  if (a != npos && a <= 28) {
    size_t b = buf.find('>', a + 1);
    if (b != npos && b - a <= 32) {
      size_t c = buf.find("</", b + 1);
      size_t d;
      if (c == npos) {
        // No closing tag: its position counts as 0, one before the buffer.
        d = buf.find('>');
        text = d != npos && d + 1 <= 32;
      } else {
        d = buf.find('>', c + 1);
        text = d != npos && d - c <= 32;
      }
    }
  }
  if (text) {
    iFormatType = -2;
    BinaryFormat = false;
  } else {
    iFormatType = -1;
    BinaryFormat = true;
  }
}

// Returns the 1-based position just after the last complete item. Width-1 input 01 02 'a' 'b' 03
// 'x' 'y' 'z': the format byte is at 0, key length 2, the length byte at 4 gives 3, and the
// content runs from 5 to 7, so 9 is returned.
int64_t KeyList::ParseBinaryData() {
  const std::string& buf = sDataBuffer;
  const size_t length = buf.size();
  size_t p = static_cast<size_t>(iFarthestBufferPosition - 1);
  if (iFormatType == -1) {
    // With nothing to read the format reads as 0, which no width is.
    if (p < length) {
      iFormatType = static_cast<uint8_t>(buf[p]);
      ++p;
    } else {
      iFormatType = 0;
    }
  }
  // The returned position is just after the format byte; AllInputParsed answers false while the
  // width is unknown.
  if (!WidthKnown()) {
    ReportDamage("Critical err: Input Format unknown: " + std::to_string(iFormatType));
    return static_cast<int64_t>(p) + 1;
  }
  const size_t width = static_cast<size_t>(iFormatType);
  while (!bDamaged && p < length) {
    // Each length is checked against what is left before anything is read.
    size_t keyLength = static_cast<uint8_t>(buf[p]);
    size_t lengthAt = p + 1 + keyLength;
    // A key or length field that has not fully arrived ends this pass without damage, and the next
    // AddData resumes here. Each subtraction is taken only after its operands are known to be in
    // order, so none wraps around.
    if (lengthAt > length || width > length - lengthAt) break;
    uint32_t contentLength = 0;
    for (size_t i = 0; i < width; ++i) {
      contentLength = (contentLength << 8) | static_cast<uint8_t>(buf[lengthAt + i]);
    }
    // At width 4 the length is signed, so a set top bit means a negative length; bDamaged then
    // ends this pass and every later one.
    if (width == 4 && (contentLength & 0x80000000u)) {
      bDamaged = true;
      break;
    }
    size_t contentAt = lengthAt + width;
    if (contentLength > length - contentAt) break;
    // A rejected item is still passed over: the parse position moves past it, but its bytes are
    // not kept as an item.
    if (!KeepItem || KeepItem(std::string_view(buf).substr(p + 1, keyLength))) {
      sItemKey.push_back(buf.substr(p + 1, keyLength));
      sItemContent.push_back(buf.substr(contentAt, contentLength));
    }
    p = contentAt + contentLength;
  }
  return static_cast<int64_t>(p) + 1;
}

// Binary lookups see only parsed items. Text lookups search the raw buffer for the first "<key>"
// and the next "</key>" after it, matching the key exactly as given.
std::string KeyList::GetItem(const std::string& key, bool& found) {
  found = false;
  if (BinaryFormat) {
    auto it = std::find(sItemKey.begin(), sItemKey.end(), key);
    if (it == sItemKey.end()) return "";
    size_t i = static_cast<size_t>(it - sItemKey.begin());
    std::string content = sItemContent[i];
    if (RemoveItemsAsFound) {
      sItemKey.erase(sItemKey.begin() + static_cast<std::ptrdiff_t>(i));
      sItemContent.erase(sItemContent.begin() + static_cast<std::ptrdiff_t>(i));
    }
    found = true;
    return content;
  }
  const std::string& buf = sDataBuffer;
  size_t open = buf.find("<" + key + ">");
  if (open == std::string::npos) return "";
  size_t start = open + key.size() + 2;
  size_t close = buf.find("</" + key + ">", start);
  if (close == std::string::npos) return "";
  found = true;
  // This is the 1-based position after the closing tag: for "<a>x</a>" close is 4, so 4 + 1 + 3 +
  // 1 = 9, one past the 8 bytes.
  int64_t after = static_cast<int64_t>(close + key.size() + 3) + 1;
  iFarthestBufferPosition = std::max(iFarthestBufferPosition, after);
  return buf.substr(start, close - start);
}

std::string KeyList::GetItem(const std::string& key) {
  bool found;
  return GetItem(key, found);
}

bool KeyList::GetItem(const std::string& key, std::string& value) {
  bool found;
  value = GetItem(key, found);
  return found;
}

std::string KeyList::GetItemV(const std::string& key) {
  return GetItem(key);
}

// The erase is clamped to the buffer size, and the position goes back to 1 so it stays relative to
// the shortened buffer.
void KeyList::ReduceBuffer() {
  size_t consumed = static_cast<size_t>(iFarthestBufferPosition - 1);
  sDataBuffer.erase(0, std::min(consumed, sDataBuffer.size()));
  iFarthestBufferPosition = 1;
}

std::string KeyList::GetData() {
  return ToString(sItemKey, sItemContent, BinaryFormat);
}

// When OptimizeBinaryLengthData is set, the width is the smallest of 1, 2 and 4 bytes that holds
// the longest content, so a longest content of 300 gives 2; otherwise it is 4. With the fixed
// width, only the first call writes the format byte, so the results of later calls can be appended
// to one stream. An optimized width may change between calls, so each call writes its own format
// byte.
std::string KeyList::ToString(const std::vector<std::string>& keys,
                              const std::vector<std::string>& contents, bool binary) {
  if (keys.size() != contents.size()) {
    MsgBox("Critical error: UBounds don't match!");
    return "";
  }
  std::vector<std::string> pieces;
  pieces.reserve(keys.size() * 2 + 1);
  if (binary) {
    size_t longest = 0;
    for (const auto& c : contents) longest = std::max(longest, c.size());
    int width = 4;
    if (OptimizeBinaryLengthData) width = longest <= 255 ? 1 : (longest <= 65535 ? 2 : 4);
    iFormatType = width;
    bFormatDecided = true;
    if (!bDidSaveHeader || OptimizeBinaryLengthData) {
      pieces.emplace_back(1, static_cast<char>(width));
      bDidSaveHeader = true;
    }
    for (size_t i = 0; i < keys.size(); ++i) {
      std::string head;
      size_t keyLength = std::min(keys[i].size(), kMaxKeyLength);
      head.push_back(static_cast<char>(keyLength));
      head.append(keys[i], 0, keyLength);
      AppendBigEndian(head, static_cast<uint32_t>(contents[i].size()), width);
      pieces.push_back(std::move(head));
      pieces.push_back(contents[i]);
    }
  } else {
    for (size_t i = 0; i < keys.size(); ++i) {
      std::string tag;
      tag.reserve(keys[i].size());
      // Only ASCII capitals are lowered; every other byte of the key goes into the tag unchanged.
      for (char ch : keys[i]) tag.push_back(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
      pieces.push_back("<" + tag + ">");
      pieces.push_back(contents[i]);
      pieces.push_back("</" + tag + ">");
    }
  }
  // The total is summed first so that the result is allocated only once.
  size_t total = 0;
  for (const auto& piece : pieces) total += piece.size();
  std::string result;
  result.reserve(total);
  for (const auto& piece : pieces) result += piece;
  return result;
}

void KeyList::AddItem(const std::string& key, const std::string& value) {
  sItemKey.push_back(key);
  sItemContent.push_back(value);
}

void KeyList::AddItem(const std::string& key, const char* value) {
  AddItem(key, std::string(value ? value : ""));
}

void KeyList::AddItem(const std::string& key, bool value) {
  AddItem(key, std::string(value ? "True" : "False"));
}

void KeyList::AddItem(const std::string& key, int32_t value) {
  AddItem(key, StrLong(value));
}

void KeyList::AddItem(const std::string& key, int64_t value) {
  AddItem(key, StrLong(static_cast<double>(value)));
}

void KeyList::AddItem(const std::string& key, double value) {
  AddItem(key, StrLong(value));
}

// In binary form this also looks at the first unparsed item: a matching key whose bytes have
// arrived counts even if its length or content has not. A complete item that KeepItem passed over
// is not found.
bool KeyList::HasItem(const std::string& key) const {
  const std::string& buf = sDataBuffer;
  if (!BinaryFormat) return buf.find("<" + key + ">") != std::string::npos;
  if (std::find(sItemKey.begin(), sItemKey.end(), key) != sItemKey.end()) return true;
  if (!WidthKnown()) return false;
  size_t p = static_cast<size_t>(iFarthestBufferPosition - 1);
  if (p >= buf.size()) return false;
  size_t keyLength = static_cast<uint8_t>(buf[p]);
  return keyLength == key.size() && buf.size() - (p + 1) >= keyLength &&
         buf.compare(p + 1, keyLength, key) == 0;
}

void KeyList::BinGetItem(int32_t index, std::string& key, std::string& content) const {
  key = GetItemKey(index);
  content = GetItem(index);
}

// A negative index is rejected before the cast to size_t, and at() rejects an index that is too
// large.
std::string KeyList::GetItemKey(int32_t index) const {
  if (index < 0) throw std::out_of_range("KeyList index");
  return sItemKey.at(static_cast<size_t>(index));
}

std::string KeyList::GetItem(int32_t index) const {
  if (index < 0) throw std::out_of_range("KeyList index");
  return sItemContent.at(static_cast<size_t>(index));
}

void KeyList::RemoveAllItems() {
  sItemKey.clear();
  sItemContent.clear();
}

void KeyList::RemoveItem(const std::string& key) {
  // Walking backwards keeps the indices still to be visited valid after an erase, so every item
  // with the key is removed.
  for (size_t i = sItemKey.size(); i-- > 0;) {
    if (sItemKey[i] == key) {
      sItemKey.erase(sItemKey.begin() + static_cast<std::ptrdiff_t>(i));
      sItemContent.erase(sItemContent.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// A trailing partial item leaves the parse position short of the buffer end, so the answer is
// false.
bool KeyList::AllInputParsed() const {
  if (!BinaryFormat) return true;
  if (!bFormatDecided && sDataBuffer.empty()) return true;  // nothing fed yet
  return WidthKnown() && !bDamaged &&
         static_cast<size_t>(iFarthestBufferPosition - 1) >= sDataBuffer.size();
}
