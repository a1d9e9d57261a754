/*
 * Checks KeyList's binary reading: input given whole or in pieces must yield the same items. Items
 * read must write back and read alike, with and without OptimizeBinaryLengthData. Repeated lookups
 * of one key with RemoveItemsAsFound set must stop.
 */
#pragma once

#include <vector>

#include "FuzzCheck.h"
#include "storage/KeyList.h"

namespace fuzzcheck {

inline std::vector<std::string> ItemsOf(const KeyList& list) {
  std::vector<std::string> items;
  // Keys and values are interleaved, so comparing two results compares both, in order.
  for (int32_t i = 0; i < list.ItemCount(); ++i) {
    items.push_back(list.GetItemKey(i));
    items.push_back(list.GetItem(i));
  }
  return items;
}

// Binary input fed whole and in pieces (sizes chosen by the first byte)
// gives the same items; what was read writes back and reads alike; taking
// items as found always ends.
inline int KeyListBinary(const uint8_t* data, size_t size) {
  CountMessages();
  // An empty input has no seed byte and is skipped; a one-byte input runs with an empty rest.
  if (size == 0) return 0;
  uint32_t seed = data[0];
  std::string input = Bytes(data + 1, size - 1);

  KeyList whole;
  whole.BinaryFormat = true;
  whole.AddData(input);

  KeyList pieces;
  pieces.BinaryFormat = true;
  size_t at = 0;
  do {
    seed = seed * 1103515245u + 12345u;
    // Each step of this linear congruential sequence picks a piece of 1 to 17 bytes; substr trims
    // the last piece to what is left.
    size_t n = 1 + (seed >> 16) % 17;
    pieces.AddData(input.substr(at, n));
    at += n;
  } while (at < input.size());
  FUZZ_CHECK(ItemsOf(whole) == ItemsOf(pieces));
  FUZZ_CHECK(whole.AllInputParsed() == pieces.AllInputParsed());

  // The items are rebuilt through AddItem and read back once for each value of
  // OptimizeBinaryLengthData.
  for (bool optimize : {true, false}) {
    KeyList copy;
    copy.BinaryFormat = true;
    copy.OptimizeBinaryLengthData = optimize;
    for (int32_t i = 0; i < whole.ItemCount(); ++i) {
      copy.AddItem(whole.GetItemKey(i), whole.GetItem(i));
    }
    KeyList back;
    back.BinaryFormat = true;
    back.AddData(copy.GetData());
    FUZZ_CHECK(back.AllInputParsed());
    FUZZ_CHECK(ItemsOf(back) == ItemsOf(whole));
  }

  if (whole.ItemCount() > 0) {
    std::string key = whole.GetItemKey(0);
    int32_t before = whole.ItemCount();
    whole.RemoveItemsAsFound = true;
    int32_t taken = 0;
    // Each lookup that finds the key must take exactly one item, so the count falls by the number
    // taken and that number never exceeds the starting count.
    while (whole.HasItem(key)) {
      bool found = false;
      whole.GetItem(key, found);
      if (!found) break;
      FUZZ_CHECK(++taken <= before);
    }
    FUZZ_CHECK(whole.ItemCount() == before - taken);
  }
  pieces.ReduceBuffer();
  pieces.AddData(input);
  return 0;
}

}  // namespace fuzzcheck
