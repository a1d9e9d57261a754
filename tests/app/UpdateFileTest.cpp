/*
 * Tests for reading an update file: PXMLmodule::GetPXML pulls the text between tags,
 * UpdateFile::Read fills its fields from that text, IsNewer compares the sv field with a build
 * number, and downloaded values are cut to a fixed length. The last test replays a stored fuzz
 * corpus through a check function.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../../fuzz/checks/UpdateFileCheck.h"
#include "app/PXMLmodule.h"
#include "app/UpdateFile.h"
#include "support/FuzzCorpus.h"

// The rows expect the first opening tag to be taken even when it is nested, tags to match case
// exactly, "<svx>" not to count as "<sv>", and a missing closing tag after the opening one to give
// no value.
TEST(PXMLmodule, GetPXMLTakesTheTextBetweenTheFirstTagsExactly) {
  struct Row {
    const char* source;
    const char* tag;
    std::optional<std::string> value;
  };
  // clang-format off
  const Row rows[] = {
      {"<sv>13</sv>",                      "sv",   "13"},
      {"junk<sv> 13\n</sv>more",           "sv",   " 13\n"},
      {"<sv></sv>",                        "sv",   ""},
      {"<sv>13",                           "sv",   std::nullopt},
      {"</sv>13<sv>",                      "sv",   std::nullopt},
      {"<sv>1</sv><sv>2</sv>",             "sv",   "1"},
      {"<note><sv>9</sv></note><sv>13</sv>", "sv", "9"},
      {"<sv>a<dv>b</dv></sv>",             "sv",   "a<dv>b</dv>"},
      {"<sv>a<dv>b</dv></sv>",             "dv",   "b"},
      {"<SV>13</SV>",                      "sv",   std::nullopt},
      {"<sv>13</SV>",                      "sv",   std::nullopt},
      {"<svx>1</svx><sv>2</sv>",           "sv",   "2"},
      {"",                                 "sv",   std::nullopt},
  };
  // clang-format on
  for (const Row& row : rows) {
    // The trace names the failing source and tag, because the loop would otherwise report only the
    // shared line.
    SCOPED_TRACE(std::string(row.source) + " / " + row.tag);
    EXPECT_EQ(PXMLmodule::GetPXML(row.source, row.tag), row.value);
  }
}

TEST(UpdateFile, KeepsOnlyWebAddressesAndAShortDisplayName) {
  UpdateFile file = UpdateFile::Read(
      "<sv>13</sv><dv>1.3</dv><note>n</note><url>https://a.example/u.txt</url>"
      "<product_url>http://b.example/</product_url>");
  EXPECT_EQ(file.sv, "13");
  EXPECT_EQ(file.dv, "1.3");
  EXPECT_EQ(file.note, "n");
  EXPECT_EQ(file.url, "https://a.example/u.txt");
  EXPECT_EQ(file.productUrl, "http://b.example/");
  EXPECT_TRUE(file.IsNewer());

  // None of these is an http or https address with a host, and the last has a leading space, so
  // each must leave both fields empty.
  for (const char* address : {"data:text/plain,x", "file:///etc/passwd", "javascript:alert(1)",
                              "ftp://a.example/", "/relative", "http://", " https://a.example/"}) {
    SCOPED_TRACE(address);
    std::string tagged =
        std::string("<url>") + address + "</url><product_url>" + address + "</product_url>";
    UpdateFile hostile = UpdateFile::Read(tagged);
    EXPECT_EQ(hostile.url, "");
    EXPECT_EQ(hostile.productUrl, "");
  }
}

// Surrounding whitespace is ignored and the value is read as a number: 12.5 counts as newer but 12
// does not, and signs or commas are rejected.
TEST(UpdateFile, NewerOnlyAboveTheProgramsOwnBuildNumber) {
  // clang-format off
  const std::pair<const char*, bool> rows[] = {
      {"13", true}, {" 13\n", true}, {"\n13\n", true}, {"\r\n\t13", true}, {"12.5", true}, {"100", true},
      {"12", false}, {"11", false}, {"", false}, {"abc", false}, {"-13", false}, {"1,3e1", false},
  };
  // clang-format on
  for (const auto& [sv, newer] : rows) {
    SCOPED_TRACE(sv);
    UpdateFile file;
    file.sv = sv;
    EXPECT_EQ(file.IsNewer(), newer);
  }
}

TEST(UpdateFile, DownloadedTextIsCutToSixtyFourCharacters) {
  struct Row {
    const char* what;
    std::string value;
    std::string kept;
  };
  std::string accents, replaced;
  // 70 two-byte characters make 140 bytes, and cutting them to 64 characters keeps 128 bytes.
  for (int i = 0; i < 70; ++i) accents += "\xc3\xa9";
  // Each invalid 0x80 byte is expected to come back as a three-byte sequence, and 64 of them are
  // kept.
  for (int i = 0; i < 64; ++i) replaced += "\xEF\xBF\xBD";
  // clang-format off
  const Row rows[] = {
      {"plain",                 "1.3",                          "1.3"},
      {"long",                  std::string(10000, '9'),        std::string(64, '9')},
      {"two bytes each",        accents,                        accents.substr(0, 128)},
      {"a megabyte of 0x80",    std::string(1 << 20, '\x80'),   replaced},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The same value goes into both tags, so sv and dv are checked against the same cut.
    UpdateFile file = UpdateFile::Read("<sv>" + row.value + "</sv><dv>" + row.value + "</dv>");
    EXPECT_EQ(file.dv, row.kept);
    EXPECT_EQ(file.sv, row.kept);
  }
}

TEST(FuzzCorpus, UpdateFile) {
  RunFuzzCorpus("update_file_fuzz", fuzzcheck::UpdateFileRead);
}
