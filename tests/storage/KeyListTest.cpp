/*
 * Tests KeyList, a list of keyed text items written and read either in a binary form or as
 * <key>content</key> text. In the binary form, a first byte gives the width of every content
 * length, 1, 2 or 4. Each item then takes a key-length byte, the key, a big-endian length of that
 * width and the content. AddData takes input in any pieces and yields each item only once it is
 * complete. Options on the list set how items are filtered, removed on lookup, and how the length
 * width is chosen; StrLong's number text is tested at the end.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "storage/EasyPreferenceManager.h"
#include "storage/KeyList.h"
#include "storage/StorageTestSupport.h"

namespace {

// The list is set to binary before any input arrives.
KeyList BinaryReader() {
  KeyList list;
  list.BinaryFormat = true;
  return list;
}

// Prints every item as key=content in index order.
std::string Items(const KeyList& list) {
  std::string out;
  for (int32_t i = 0; i < list.ItemCount(); ++i) {
    out += list.GetItemKey(i) + "=" + list.GetItem(i) + ";";
  }
  return out;
}

}  // namespace

TEST(KeyList, WriterPicksTheNarrowestLengthWidth) {
  struct Case {
    int contentLength;  // -1: no items at all
    int width;
  };
  // The narrowest width is chosen: 255 fits one byte, 256 needs two, and 65536 needs four. Three
  // is never used.
  for (Case c : {Case{-1, 1}, {0, 1}, {255, 1}, {256, 2}, {65535, 2}, {65536, 4}}) {
    SCOPED_TRACE(c.contentLength);
    KeyList list;
    list.BinaryFormat = list.OptimizeBinaryLengthData = true;
    if (c.contentLength >= 0) list.AddItem("k", std::string(c.contentLength, 'x'));
    std::string data = list.GetData();
    ASSERT_EQ(data[0], static_cast<char>(c.width));
    if (c.contentLength < 0) {
      EXPECT_EQ(data, Hex("01"));
      continue;
    }
    // The record is 1 width byte, 1 key-length byte, the one-byte key, the length and the content.
    // For 256, that is 1 + 2 + 2 + 256 = 261 bytes.
    ASSERT_EQ(data.size(), 1u + 2 + c.width + c.contentLength);
    uint64_t length = 0;
    for (int i = 0; i < c.width; ++i) length = length * 256 + static_cast<uint8_t>(data[3 + i]);
    EXPECT_EQ(length, static_cast<uint64_t>(c.contentLength));
    KeyList back = BinaryReader();
    back.AddData(data);
    ASSERT_EQ(back.ItemCount(), 1);
    EXPECT_EQ(back.GetItem("k").size(), static_cast<size_t>(c.contentLength));
  }
  KeyList example;
  example.BinaryFormat = example.OptimizeBinaryLengthData = true;
  example.AddItem("lv", 3);
  EXPECT_EQ(example.GetData(), Hex("01 02 6C 76 01 33"));
  // With OptimizeBinaryLengthData set, writing again gives the whole record again.
  EXPECT_EQ(example.GetData(), Hex("01 02 6C 76 01 33"));  // unchanged by writing
}

TEST(KeyList, UnoptimisedWriterUsesWidthFourAndOneHeader) {
  KeyList empty;
  empty.BinaryFormat = true;
  // Without optimisation the width is always 4, and the width byte is written only by the first
  // GetData. A later call returns just the items, which is nothing for an empty list.
  EXPECT_EQ(empty.GetData(), Hex("04"));
  EXPECT_EQ(empty.GetData(), "");

  KeyList list;
  list.BinaryFormat = true;
  list.AddItem("k", "ab");
  EXPECT_EQ(list.GetData(), Hex("04 01 6B 00 00 00 02 61 62"));
  EXPECT_EQ(list.GetData(), Hex("01 6B 00 00 00 02 61 62"));
}

TEST(KeyList, ReadsHandMadeBytesAtEachWidth) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string items;
  };
  std::string x255(255, 'x'), y256(256, 'y');
  // At width 2 the bytes 01 00 are 256, and the trailing three zero bytes are an item with an
  // empty key and no content. At width 2, 80 00 is 32768, read as positive.
  Case cases[] = {
      // One-byte lengths are unsigned: FF is 255, not -1.
      {"width 1", Hex("01 01 61 FF") + x255 + Hex("01 62 00"), "a=" + x255 + ";b=;"},
      {"width 2 unsigned", Hex("02 01 61 01 00") + y256 + Hex("00 00 00"), "a=" + y256 + ";=;"},
      {"width 2 high bit", Hex("02 01 7A 80 00") + std::string(0x8000, 'z'),
       "z=" + std::string(0x8000, 'z') + ";"},
      {"width 4", Hex("04 02 62 64 00 00 00 03 41 42 43 01 65 00 00 00 00"), "bd=ABC;e=;"},
      {"format byte only", Hex("02"), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeyList list = BinaryReader();
    list.AddData(c.bytes);
    EXPECT_EQ(Items(list), c.items);
    EXPECT_TRUE(list.AllInputParsed());
  }
}

TEST(KeyList, InputInPiecesGivesEachItemOnceItIsComplete) {
  // Items end after bytes 8, 16 and 20 of the record.
  std::string record = Hex("02 02 6C 76 00 02 31 32 03 6B 65 79 00 03 61 62 63 01 61 00 00");
  // The ends count the width byte: 1 + 7 = 8, then + 9 = 17, then + 4 = 21.
  std::vector<size_t> itemEnds = {8, 17, 21};
  KeyList piecewise = BinaryReader();
  for (size_t fed = 1; fed <= record.size(); ++fed) {
    // Feeding one byte at a time; the count may rise only when a whole item has arrived.
    piecewise.AddData(record.substr(fed - 1, 1));
    int complete = 0;
    for (size_t end : itemEnds) complete += end <= fed ? 1 : 0;
    ASSERT_EQ(piecewise.ItemCount(), complete) << "after byte " << fed;
    bool midKey = fed > 8 && fed < 17;
    // By byte 12 the length and the three-byte key are in, so the key is known before its content.
    if (midKey && fed >= 12) {
      // The arriving item is announced but cannot be taken yet.
      EXPECT_TRUE(piecewise.HasItem("key")) << fed;
      bool found = true;
      EXPECT_EQ(piecewise.GetItem("key", found), "");
      EXPECT_FALSE(found);
    }
    // Parsing is complete just after the width byte and at each item's end.
    EXPECT_EQ(piecewise.AllInputParsed(), fed == 1 || fed == 8 || fed == 17 || fed == 21) << fed;
  }
  KeyList whole = BinaryReader();
  whole.AddData(record);
  EXPECT_EQ(Items(piecewise), Items(whole));
  EXPECT_EQ(Items(whole), "lv=12;key=abc;a=;");
}

TEST(KeyList, AReaderKeepsOnlyTheItemsItAccepts) {
  // i=1, j=x, i=2, i=3, then an i still arriving.
  const std::string record = Hex("01 01 69 01 31 01 6A 01 78 01 69 01 32 01 69 01 33 01 69 05 34");
  for (size_t piece : {record.size(), size_t{1}}) {
    SCOPED_TRACE(piece);
    KeyList list = BinaryReader();
    int asked = 0;
    // The && means only "i" keys advance asked. The third "i" is refused, the j item is refused
    // without counting, and the unfinished fourth "i" has not been offered yet.
    list.KeepItem = [&](std::string_view key) { return key == "i" && ++asked <= 2; };
    for (size_t at = 0; at < record.size(); at += piece) list.AddData(record.substr(at, piece));
    EXPECT_EQ(Items(list), "i=1;i=2;");
    EXPECT_EQ(asked, 3);  // each complete item once
    EXPECT_FALSE(list.AllInputParsed());
    // These four bytes finish the fourth item's five-byte content. It is offered to the filter,
    // which refuses it.
    list.AddData(Hex("35 36 37 38"));
    EXPECT_TRUE(list.AllInputParsed());
    EXPECT_EQ(Items(list), "i=1;i=2;");
  }
  // A whole input taken over reads as the same input copied.
  std::string moved = record;
  KeyList taken = BinaryReader();
  taken.AddData(std::move(moved));
  KeyList copied = BinaryReader();
  copied.AddData(record);
  EXPECT_EQ(Items(taken), Items(copied));
  EXPECT_EQ(Items(taken), "i=1;j=x;i=2;i=3;");
}

TEST(KeyList, DuplicatesComeBackInStoredOrderWhenRemovedAsFound) {
  KeyList list = BinaryReader();
  list.AddData(Hex("01 01 69 01 31 01 6A 01 78 01 69 01 32 01 69 01 33"));
  EXPECT_EQ(list.GetItem("i"), "1");
  // By default a lookup returns the first match and leaves it in place.
  EXPECT_EQ(list.GetItem("i"), "1");  // found, not removed
  list.RemoveItemsAsFound = true;
  std::string seen;
  bool found = true;
  // With RemoveItemsAsFound, each lookup takes the first remaining match, so the three "i" items
  // come out as 1, 2, 3.
  while (list.HasItem("i")) {
    seen += list.GetItem("i", found);
    ASSERT_TRUE(found);
  }
  EXPECT_EQ(seen, "123");
  EXPECT_FALSE(list.HasItem("i"));
  EXPECT_EQ(Items(list), "j=x;");

  std::string value = "old";
  // A failed lookup returns false and also clears the out value.
  EXPECT_FALSE(list.GetItem("i", value));
  EXPECT_EQ(value, "");
  EXPECT_EQ(list.GetItemV("j"), "x");
}

TEST(KeyList, IndexAccessAndRemoval) {
  KeyList list;
  list.AddItem("a", "1");
  list.AddItem("b", "2");
  list.AddItem("a", "3");
  std::string key, content;
  // Indexes run from 0 to ItemCount - 1, and BinUbound is that last index, so it is -1 when the
  // list is empty.
  list.BinGetItem(1, key, content);
  EXPECT_EQ(key + content, "b2");
  EXPECT_EQ(list.BinUbound(), 2);
  for (int32_t bad : {-1, 3}) {
    EXPECT_THROW(list.GetItem(bad), std::out_of_range);
    EXPECT_THROW(list.GetItemKey(bad), std::out_of_range);
    EXPECT_THROW(list.BinGetItem(bad, key, content), std::out_of_range);
  }
  // Removes every item with that key, here both "a" items.
  list.RemoveItem("a");
  EXPECT_EQ(Items(list), "b=2;");
  list.RemoveAllItems();
  EXPECT_EQ(list.ItemCount(), 0);
  EXPECT_EQ(list.BinUbound(), -1);
}

TEST(KeyList, UnknownFormatByteIsReportedAndReadsNothing) {
  MessageCatcher catcher;
  KeyList list = BinaryReader();
  list.AddData(Hex("09 01 61 01 31"));
  EXPECT_EQ(list.ItemCount(), 0);
  EXPECT_FALSE(list.HasItem("a"));
  EXPECT_FALSE(list.AllInputParsed());
  ASSERT_EQ(catcher.messages.size(), 1u);
  EXPECT_EQ(catcher.messages[0], "Critical err: Input Format unknown: 9");
  // Once the format is unknown the list stays unreadable, and each later piece is refused with its
  // own report.
  list.AddData(Hex("01 62 00"));  // stays unreadable, says so again
  EXPECT_EQ(list.ItemCount(), 0);
  EXPECT_EQ(catcher.messages.size(), 2u);

  // A format byte of 0, and an empty input, read as format 0 for good.
  KeyList zero = BinaryReader();
  zero.AddData(Hex("00 01 61 00"));
  zero.AddData(Hex("01 01 61 00"));
  KeyList empty;
  empty.AddData("");
  EXPECT_EQ(zero.ItemCount() + empty.ItemCount(), 0);
  // Both pieces given to zero report once each, and the empty input reports once, taking the count
  // from 2 to 5.
  ASSERT_EQ(catcher.messages.size(), 5u);
  EXPECT_EQ(catcher.messages[4], "Critical err: Input Format unknown: 0");
}

TEST(KeyList, ReadScopeShowsTheDamageMessageOnce) {
  MessageCatcher catcher;
  {
    // While a ReadScope lives, only the first damage report is shown. Three lists of two bad
    // pieces each therefore show only the first report, the one for format 7.
    KeyList::ReadScope scope;
    for (const char* bad : {"07", "08", "09"}) {
      KeyList list = BinaryReader();
      list.AddData(Hex(bad));
      list.AddData(Hex(bad));
    }
  }
  ASSERT_EQ(catcher.messages.size(), 1u);
  EXPECT_EQ(catcher.messages[0], "Critical err: Input Format unknown: 7");
  {
    KeyList::ReadScope next;
    KeyList list = BinaryReader();
    list.AddData(Hex("03"));
  }
  EXPECT_EQ(catcher.messages.size(), 2u);  // a new read may report again
}

TEST(KeyList, FourByteLengthWithHighBitEndsTheReading) {
  MessageCatcher catcher;
  // After a = 1, item b has a four-byte length with its top bit set.
  std::string bytes = Hex("04 01 61 00 00 00 01 31 01 62 80 00 00 00 01 63 00 00 00 00");
  KeyList list = BinaryReader();
  list.AddData(bytes);
  // The reading has ended, so this later, well-formed item is ignored too.
  list.AddData(Hex("01 64 00 00 00 00"));
  EXPECT_EQ(Items(list), "a=1;");
  EXPECT_FALSE(list.AllInputParsed());
  EXPECT_TRUE(list.HasItem("b"));  // announced, never given
  bool found = true;
  list.GetItem("b", found);
  EXPECT_FALSE(found);
  EXPECT_TRUE(catcher.messages.empty());
}

TEST(KeyList, TextFormDetectionBounds) {
  auto pad = [](size_t n) { return std::string(n, 'x'); };
  struct Case {
    const char* name;
    std::string input;
    bool text;
  };
  // Each pair of cases sits one byte either side of a bound. For example, pad(28) puts the < at
  // index 28, the 29th byte, and the input reads as text; one more pad byte makes it binary.
  Case cases[] = {
      {"plain item", "<ab>1</ab>", true},
      {"no closing tag", "<a>xyz", true},
      {"< at position 29", pad(28) + "<a>1</a>", true},
      {"< at position 30", pad(29) + "<a>1</a>", false},
      {"opening tag 32 long", "<" + pad(31) + "></a>", true},
      {"opening tag 33 long", "<" + pad(32) + "></a>", false},
      {"closing tag 32 long", "<a>1</" + pad(30) + ">", true},
      {"closing tag 33 long", "<a>1</" + pad(31) + ">", false},
      {"no closing tag, first > at 32", "<" + pad(30) + ">", true},
      {"no closing tag, first > at 33", "<" + pad(31) + ">", false},
      {"no >", "<abc", false},
      {"no <", Hex("01 01 61 00"), false},
  };
  MessageCatcher catcher;  // binary readings of text bytes complain
  for (const auto& c : cases) {
    KeyList list;
    list.AddData(c.input);
    EXPECT_EQ(!list.BinaryFormat, c.text) << c.name;
  }
  // Decided once, on the first piece.
  KeyList late;
  // The first piece has no >, so the list is judged binary and stays so after the tag is
  // completed.
  late.AddData("<a");
  late.AddData(">1</a>");
  EXPECT_TRUE(late.BinaryFormat);
}

TEST(KeyList, TextFormLookups) {
  KeyList list;
  list.AddData("<ab>1</ab><k>first</k><k>second</k>");
  ASSERT_FALSE(list.BinaryFormat);
  EXPECT_EQ(list.GetItem("ab"), "1");
  bool found = true;
  // Keys match case-sensitively: AB finds nothing although ab is present.
  EXPECT_EQ(list.GetItem("AB", found), "");
  EXPECT_FALSE(found);
  EXPECT_TRUE(list.HasItem("k"));
  EXPECT_FALSE(list.HasItem("K"));
  EXPECT_EQ(list.GetItem("k"), "first");
  EXPECT_EQ(list.GetItem("k"), "first");  // every search starts at the front
  list.ReduceBuffer();                    // drops everything up to "first"'s end
  // After ReduceBuffer the search starts past the first k, so the second one is found and ab is
  // gone.
  EXPECT_EQ(list.GetItem("k"), "second");
  EXPECT_FALSE(list.HasItem("ab"));
  EXPECT_EQ(list.ItemCount(), 0);

  KeyList open;
  open.AddData("<a>xyz");
  // An opening tag with no closing tag counts for HasItem, but its content cannot be taken.
  EXPECT_EQ(open.GetItem("a", found), "");
  EXPECT_FALSE(found);
  EXPECT_TRUE(open.HasItem("a"));
}

TEST(KeyList, TextWriterLowersKeysAndAddItemFormatsValues) {
  KeyList list;
  list.AddItem("Ab", "<raw>");
  list.AddItem("t", true);
  list.AddItem("f", false);
  list.AddItem("zero", 0);
  list.AddItem("big", int64_t{5000000000});
  list.AddItem("half", 2.5);
  // The text writer lowercases keys but writes content unescaped. It writes true as True, 0 as
  // empty text, and the 64-bit and fractional numbers as plain digits.
  EXPECT_EQ(list.GetData(),
            "<ab><raw></ab><t>True</t><f>False</f><zero></zero><big>5000000000</big>"
            "<half>2.5</half>");
}

TEST(KeyList, WrittenListReadsLaterInputAtTheWrittenWidth) {
  KeyList list;
  list.BinaryFormat = list.OptimizeBinaryLengthData = true;
  list.AddItem("a", "1");
  ASSERT_EQ(list.GetData(), Hex("01 01 61 01 31"));
  // A list that has written its width byte reads later input at that width, so this piece has no
  // width byte of its own.
  list.AddData(Hex("01 62 01 32"));  // no format byte expected
  EXPECT_EQ(Items(list), "a=1;b=2;");
}

TEST(KeyList, LongKeysAreCutToWhatTheLengthByteHolds) {
  KeyList list;
  list.BinaryFormat = list.OptimizeBinaryLengthData = true;
  list.AddItem(std::string(300, 'k'), "v");
  list.AddItem("next", "w");
  KeyList back = BinaryReader();
  back.AddData(list.GetData());
  // The key-length byte holds at most 255, so a 300-byte key keeps its first 255 bytes. The
  // following item still reads correctly.
  EXPECT_EQ(Items(back), std::string(255, 'k') + "=v;next=w;");
}

TEST(StrLong, WritesNumbersAsStoredText) {
  struct Case {
    double x;
    const char* text;
  };
  for (Case c : {Case{12, "12"},
                 {-3, "-3"},
                 {2.5, "2.5"},
                 {0.25, ".25"},
                 {0, ""},
                 {-0.0, ""},
                 {100, "100"},
                 {0.5, ".5"},
                 {1.0 / 3, ".3333333"},
                 {-0.25, "-.25"},
                 {2.0 / 3, ".6666667"},
                 {0.00000004, ""},
                 {3900000000.0, "3900000000"},
                 {1234567.891, "1234567.891"},
                 {-2147483648.0, "-2147483648"},
                 {1e20, "100000000000000000000"}}) {
    // The values are rounded to seven decimal places, with trailing zeros, a leading zero and a
    // zero result all dropped. So 1/3 gives .3333333, 0.00000004 gives "", 1234567.891 keeps all
    // its digits, and -0.0 gives "".
    EXPECT_EQ(EasyPreferenceManager::StrLong(c.x), c.text) << c.x;
  }
}
