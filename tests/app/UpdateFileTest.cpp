#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../../fuzz/checks/UpdateFileCheck.h"
#include "app/PXMLmodule.h"
#include "app/UpdateFile.h"
#include "support/FuzzCorpus.h"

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

TEST(UpdateFile, NewerOnlyAboveTheProgramsOwnBuildNumber) {
  // clang-format off
  const std::pair<const char*, bool> rows[] = {
      {"13", true}, {" 13\n", true}, {"12.5", true}, {"100", true},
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

TEST(UpdateFile, CutToCharactersNeverSplitsOne) {
  struct Row {
    std::string text;
    size_t n;
    std::string cut;
  };
  // clang-format off
  const Row rows[] = {
      {"1.3",                          64, "1.3"},
      {std::string(70, 'a'),           64, std::string(64, 'a')},
      {"\xc3\xa9t\xc3\xa9",            2,  "\xc3\xa9t"},
      {"ab\xf0\x9f\x8e\xae" "cd",      3,  "ab\xf0\x9f\x8e\xae"},
      {"ab\xf0\x9f\x8e\xae" "cd",      2,  "ab"},
      {"\x80\x80x",                    1,  "\x80\x80x"},
      {"",                             64, ""},
  };
  // clang-format on
  for (const Row& row : rows) EXPECT_EQ(CutToCharacters(row.text, row.n), row.cut);
  std::string longName;
  for (int i = 0; i < 70; ++i) longName += "\xc3\xa9";
  EXPECT_EQ(UpdateFile::Read("<dv>" + longName + "</dv>").dv.size(), 64u * 2);
}

TEST(FuzzCorpus, UpdateFile) {
  RunFuzzCorpus("update_file_fuzz", fuzzcheck::UpdateFileRead);
}
