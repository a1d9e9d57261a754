#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// An ordered list of items, each a key and a content of raw bytes, with a
// compact binary form (written and read) and a tagged text form (read).
// Input may arrive in pieces of any size: every item a piece completes is
// available at once, and an incomplete one waits for the rest.
//
// Binary form: a format byte W (1, 2 or 4), then per item a key-length byte,
// the key, the content length in W bytes big-endian (unsigned for 1 and 2,
// signed for 4) and the content.
class KeyList {
 public:
  KeyList();

  // Appends input; the first piece decides between binary and text form
  // unless BinaryFormat was set before.
  void AddData(const std::string& data);
  // The same; a first piece is taken over rather than copied.
  void AddData(std::string&& data);

  // The first item with that key; "" and found false when there is none.
  // In binary form with RemoveItemsAsFound the item found is taken out.
  std::string GetItem(const std::string& key, bool& found);
  std::string GetItem(const std::string& key);
  bool GetItem(const std::string& key, std::string& value);
  std::string GetItemV(const std::string& key);

  // Drops the input before the parse position; items stay.
  void ReduceBuffer();

  // The whole list, in binary form when BinaryFormat is set, else as text.
  std::string GetData();

  // Numbers are stored as their StrLong text, Booleans as "True"/"False".
  void AddItem(const std::string& key, const std::string& value);
  void AddItem(const std::string& key, const char* value);
  void AddItem(const std::string& key, bool value);
  void AddItem(const std::string& key, int32_t value);
  void AddItem(const std::string& key, int64_t value);
  void AddItem(const std::string& key, double value);

  // In binary form also true for an item that has begun to arrive, which
  // GetItem cannot return until it is complete.
  bool HasItem(const std::string& key) const;

  // By index, 0 to ItemCount() - 1; any other index throws std::out_of_range.
  void BinGetItem(int32_t index, std::string& key, std::string& content) const;
  std::string GetItemKey(int32_t index) const;
  std::string GetItem(int32_t index) const;

  int32_t BinUbound() const { return ItemCount() - 1; }
  int32_t ItemCount() const { return static_cast<int32_t>(sItemKey.size()); }
  void RemoveAllItems();
  void RemoveItem(const std::string& key);

  // For a reader that has fed its whole input: whether all of it formed
  // complete items of a known form (a text-form input always counts).
  bool AllInputParsed() const;

  // While one exists, the damaged-input message shows at most once, however
  // many lists (nested ones included) meet damage.
  class ReadScope {
   public:
    ReadScope();
    ~ReadScope();
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;
  };

 private:
  std::vector<std::string> sItemKey;
  std::vector<std::string> sItemContent;
  std::string sDataBuffer;
  // 1-based position of the first byte not yet consumed.
  int64_t iFarthestBufferPosition = 1;

 public:
  bool BinaryFormat = false;
  bool RemoveItemsAsFound = false;

 private:
  // 0 unknown, -1 binary before its format byte, -2 text, else the width
  // (or an unusable format byte that was read).
  int32_t iFormatType = 0;

 public:
  bool OptimizeBinaryLengthData = false;
  // When set, the binary parse keeps only the items it accepts, in order;
  // the others are passed over. A reader that wants a few items of a large
  // input then holds no more than those.
  std::function<bool(std::string_view key)> KeepItem;

 private:
  bool bDidSaveHeader = false;
  // Kept apart from iFormatType, which a format byte of 0 would reset.
  bool bFormatDecided = false;
  // A length no writer makes: reading stops there for good.
  bool bDamaged = false;

  int64_t ParseBinaryData();
  std::string ToString(const std::vector<std::string>& keys,
                       const std::vector<std::string>& contents, bool binary);
  void DetermineInputFormat();
  bool WidthKnown() const { return iFormatType == 1 || iFormatType == 2 || iFormatType == 4; }
  static void ReportDamage(const std::string& message);
};
