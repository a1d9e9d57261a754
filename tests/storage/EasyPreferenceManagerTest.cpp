/*
 * Tests the preferences read and write cycle: defaults on first start, the order and encoding of
 * the written key list, parsing and clamping of each item, reading from an earlier location,
 * text-form files, damaged files reported and kept aside, memory held while reading huge files,
 * failed saves, and folder creation. PreferencesTest's SetUp removes both file locations and the
 * in-memory state, so each case starts as a first run; ForgetMemory stands for a restart. Settings
 * and kDefaults compare whole sets of values as one string. Scramble fills values no read
 * produces, so any item a read fails to set shows up.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "framework/AppInfo.h"
#include "framework/BinaryStream.h"
#include "storage/EasyPreferenceManager.h"
#include "storage/HeldBytes.h"
#include "storage/HighscoreManager.h"
#include "storage/KeyList.h"
#include "storage/MyWindowManager.h"
#include "storage/PreferenceVariables.h"
#include "storage/StorageTestSupport.h"

namespace fs = std::filesystem;
namespace PV = PreferenceVariables;

namespace {

// The 37 keys in the exact order a written file must hold them, compared index by index after a
// write.
const std::vector<std::string> kFileOrder = {"App.LongVersion",
                                             "App.SourceVersion",
                                             "Toolversion",
                                             "Environment",
                                             "DebugBuild",
                                             "kUsePragmas",
                                             "UserName",
                                             "ShowGhost",
                                             "ShowRulesAtStartup",
                                             "PlayMusic",
                                             "SoundEffects",
                                             "SoundEffectsSpatial",
                                             "FXvol",
                                             "MusicVol",
                                             "iTunesPlayingMode",
                                             "WarnTunesPause",
                                             "BoardSize",
                                             "HighscoreInfoSet",
                                             "LevelStart",
                                             "MaximumLevelReached",
                                             "GameState",
                                             "RunCount",
                                             "ShownReviewDialog",
                                             "SoftwareUpdateCheckOnStartup",
                                             "SoftwareUpdateCheckLastVersion",
                                             "SoftwareUpdateCheckURL",
                                             "SoftwareUpdateHomepageURL",
                                             "LastUpdateCheck",
                                             "KeyDropDown",
                                             "KeyMoveLeft",
                                             "KeyMoveRight",
                                             "KeyRotateLeft",
                                             "KeyRotateRight",
                                             "KeyStepDown",
                                             "Fullscreen",
                                             "windowList",
                                             "HighscoreList"};

// Every stored setting as the text its item holds, for comparing whole
// sets of values.
std::string Settings() {
  // Booleans print as T or F so that runs of flags read as one word, such as "TTTTT".
  auto b = [](bool v) { return v ? "T" : "F"; };
  std::ostringstream out;
  out << PV::sUserName << "|" << b(PV::bShowGhost) << b(PV::bShowRulesAtStartup)
      << b(PV::bPlayMusic) << b(PV::bSoundEffects) << b(PV::bSoundEffectsSpatial) << "|"
      << PV::iEffectsVolume << "|" << PV::iMusicVolume << "|" << PV::iTunesPlayingMode << "|"
      << b(PV::bWarnTunesPause) << "|" << PV::iBoardSize << "|" << PV::iHighscoreInfoSet << "|"
      << PV::iLevelStart << "|" << PV::iMaximumLevelReached << "|" << PV::GameState << "|"
      << PV::RunCount << "|" << b(PV::ShownReviewDialog) << b(PV::bSoftwareUpdateCheckOnStartup)
      << "|" << PV::sSoftwareUpdateCheckLastVersion << "|" << PV::sSoftwareUpdateCheckURL << "|"
      << PV::sSoftwareUpdateHomepageURL << "|"
      << EasyPreferenceManager::StrLong(PV::dLastUpdateCheck) << "|" << PV::iKeyDropDown << ","
      << PV::iKeyMoveLeft << "," << PV::iKeyMoveRight << "," << PV::iKeyRotateLeft << ","
      << PV::iKeyRotateRight << "," << PV::iKeyStepDown << "|" << b(PV::Fullscreen);
  return out.str();
}

// Traced against Settings: name "Anonymous", five flags on, both volumes 50, RunCount 1 because
// the read counts this launch, empty update texts and an empty LastUpdateCheck, keys 100 and 28 to
// 32, windowed.
const std::string kDefaults =
    "Anonymous|TTTTT|50|50|0|F|1|0|1|2|[defaultEmpty]|1|FT|||||100,28,29,30,31,32|F";

// Values no read gives, to see that a read sets each one.
void Scramble() {
  PV::sUserName = "junk";
  PV::bShowGhost = PV::bShowRulesAtStartup = PV::bPlayMusic = false;
  PV::bSoundEffects = PV::bSoundEffectsSpatial = false;
  PV::iEffectsVolume = PV::iMusicVolume = PV::iTunesPlayingMode = -7;
  PV::bWarnTunesPause = true;
  PV::iBoardSize = PV::iHighscoreInfoSet = PV::iLevelStart = PV::iMaximumLevelReached = -7;
  PV::GameState = "junk";
  PV::RunCount = -7;
  PV::ShownReviewDialog = true;
  PV::bSoftwareUpdateCheckOnStartup = false;
  PV::sSoftwareUpdateCheckLastVersion = PV::sSoftwareUpdateCheckURL = "junk";
  PV::sSoftwareUpdateHomepageURL = "junk";
  PV::dLastUpdateCheck = -7;
  PV::iKeyDropDown = PV::iKeyMoveLeft = PV::iKeyMoveRight = -7;
  PV::iKeyRotateLeft = PV::iKeyRotateRight = PV::iKeyStepDown = -7;
  PV::Fullscreen = true;
}

// A file that does not exist reads as an empty string.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// A preferences file made of the given items.
std::string PrefsOf(const std::vector<std::pair<std::string, std::string>>& items) {
  // Built like the files the manager writes, with the shortest length width, so the first byte
  // tells whether one-byte or two-byte lengths are in use.
  KeyList list;
  list.BinaryFormat = list.OptimizeBinaryLengthData = true;
  for (const auto& [key, value] : items) list.AddItem(key, value);
  return list.GetData();
}

class PreferencesTest : public ::testing::Test {
 protected:
  // Also called by hand inside the case loops, so every case starts as a first run.
  void SetUp() override {
    fs::remove_all(AppFolder());
    fs::remove_all(LegacyFile());
    ForgetMemory();
  }
  // What a restart forgets: everything but the files.
  static void ForgetMemory() {
    MyWindowManager::sKey.clear();
    MyWindowManager::iLeft.clear();
    MyWindowManager::iTop.clear();
    MyWindowManager::iWidth.clear();
    MyWindowManager::iHeight.clear();
    HighscoreManager::dEntry.clear();
    BinaryStream::SetWriteFaultForTests("");
    Scramble();
  }
  void TearDown() override {
    BinaryStream::SetWriteFaultForTests("");
    // Gives the owner full rights again after the read-only folder case, so the next SetUp can
    // remove the folder; ec_ absorbs the error when no folder exists.
    fs::permissions(AppFolder(), fs::perms::owner_all, fs::perm_options::replace, ec_);
  }
  static fs::path AppFolder() {
    return SpecialFolder::ApplicationData().Path() / AppInfo::kBundleIdentifier;
  }
  static fs::path PrefFile() { return AppFolder() / AppInfo::kBundleIdentifier; }
  // Where the n-th kept copy of a damaged file goes.
  static fs::path Aside(int n = 1) {
    return PrefFile().string() + ".unreadable" + (n > 1 ? "-" + std::to_string(n) : "");
  }
  static fs::path LegacyFile() {
    return SpecialFolder::Preferences().Path() / AppInfo::kBundleIdentifier;
  }
  std::error_code ec_;
};

}  // namespace

TEST_F(PreferencesTest, FirstStartGivesTheDefaults) {
  MessageCatcher catcher;
  EasyPreferenceManager::PreferencesRead();
  EXPECT_EQ(Settings(), kDefaults);
  EXPECT_TRUE(HighscoreManager::dEntry.empty());
  EXPECT_TRUE(MyWindowManager::sKey.empty());
  EXPECT_TRUE(catcher.messages.empty());
  // Reading creates no folder, and the manager's list is released again after the read.
  EXPECT_FALSE(fs::exists(AppFolder()));  // reading creates nothing
  EXPECT_FALSE(EasyPreferenceManager::TheList);
}

TEST_F(PreferencesTest, WrittenFileHoldsThe37ItemsInOrder) {
  EasyPreferenceManager::PreferencesRead();
  EasyPreferenceManager::PreferencesWrite();
  std::string bytes = ReadBytes(PrefFile());
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes[0], 1);  // every content fits one length byte
  KeyList list;
  list.AddData(bytes);
  ASSERT_TRUE(list.BinaryFormat);
  ASSERT_EQ(list.ItemCount(), 37);
  for (int32_t i = 0; i < 37; ++i) EXPECT_EQ(list.GetItemKey(i), kFileOrder[i]) << i;
  // Booleans are stored in two spellings: DebugBuild and kUsePragmas as "True"/"False", settings
  // such as ShowGhost as "true"/"false". An empty highscore table is the single byte 01.
  std::pair<const char*, std::string> contents[] = {
      {"App.LongVersion", AppInfo::kLongVersion},
      {"App.SourceVersion", "12"},
      {"Environment", "Carbon Mach-O"},
      {"DebugBuild", "False"},
      {"kUsePragmas", "True"},
      {"UserName", "Anonymous"},
      {"ShowGhost", "true"},
      {"WarnTunesPause", "false"},
      {"FXvol", "50"},
      {"iTunesPlayingMode", ""},  // 0 is stored as empty text
      {"GameState", "[defaultEmpty]"},
      {"RunCount", "1"},
      {"LastUpdateCheck", ""},
      {"KeyDropDown", "100"},
      {"KeyStepDown", "32"},
      {"windowList", ""},
      {"HighscoreList", Hex("01")},
  };
  for (const auto& [key, content] : contents) EXPECT_EQ(list.GetItem(key), content) << key;
  EXPECT_FALSE(list.GetItem("Toolversion").empty());
  EXPECT_FALSE(EasyPreferenceManager::TheList);
}

TEST_F(PreferencesTest, EverySettingSurvivesWriteAndRead) {
  // Seven bytes, including an embedded NUL, UTF-8 and markup, must come back unchanged.
  PV::sUserName = std::string("Z\0\xC3\xA9 <b>", 7);
  PV::bShowGhost = PV::bShowRulesAtStartup = PV::bPlayMusic = false;
  PV::bSoundEffects = PV::bSoundEffectsSpatial = false;
  PV::iEffectsVolume = 73;
  PV::iMusicVolume = 0;
  PV::iTunesPlayingMode = 2;
  PV::bWarnTunesPause = true;
  PV::iBoardSize = 2;
  PV::iHighscoreInfoSet = 1;
  PV::iLevelStart = 7;
  PV::iMaximumLevelReached = std::numeric_limits<int32_t>::max();
  PV::GameState = std::string(300, '\x02');  // needs two-byte lengths
  PV::RunCount = 41;
  PV::ShownReviewDialog = true;
  PV::bSoftwareUpdateCheckOnStartup = false;
  PV::sSoftwareUpdateCheckLastVersion = "2.1";
  PV::sSoftwareUpdateCheckURL = "http://example.org/u.txt";
  PV::sSoftwareUpdateHomepageURL = "http://example.org/";
  PV::dLastUpdateCheck = 123456.123456789;
  PV::iKeyDropDown = 0;
  PV::iKeyMoveLeft = -5;
  PV::iKeyMoveRight = 97;
  PV::iKeyRotateLeft = 115;
  PV::iKeyRotateRight = 119;
  PV::iKeyStepDown = 120;
  PV::Fullscreen = true;
  MyWindowManager::WindowBoundsFromString("gameWindow -1200 30 800 600");
  HighscoreManager::dEntry.push_back({"Ann", 1200, true, true, 3900000000.0, 7200, 3, 25, "20x20"});
  std::string expected = Settings();
  EasyPreferenceManager::PreferencesWrite();
  // The 300-byte game state forces two-byte lengths, so the first byte is 2.
  EXPECT_EQ(ReadBytes(PrefFile())[0], 2);

  ForgetMemory();
  EasyPreferenceManager::PreferencesRead();
  PV::RunCount -= 1;  // the read counts this launch
  EXPECT_EQ(Settings(), expected);
  // The time is stored rounded, so it comes back as 123456.1234568 rather than the full value.
  EXPECT_NEAR(PV::dLastUpdateCheck, 123456.1234568, 1e-9);
  EXPECT_EQ(MyWindowManager::WindowBoundsString(), "gameWindow -1200 30 800 600");
  ASSERT_EQ(HighscoreManager::dEntry.size(), 1u);
  EXPECT_EQ(HighscoreManager::dEntry[0].name, "Ann");
  // Entries read from the file are no longer marked new.
  EXPECT_FALSE(HighscoreManager::dEntry[0].isNew);
}

// A present but empty item reads as zero, false or empty, unlike a missing one, which keeps its
// default. Booleans accept "true", "t", "b", "1" and "True"; "yes" is false. Numbers truncate
// ("12.9" to 12), give 0 for text, and saturate at the int32 limits; RunCount at the maximum stays
// there after this launch is counted, and an empty RunCount becomes 1.
TEST_F(PreferencesTest, ItemsAreReadByKeyWithEmptyAndMissingKeptApart) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    const char* key;
    std::string content;
    std::function<bool()> holds;
  };
  Case cases[] = {
      // Present but empty: zero, false, empty; missing items give defaults.
      {"FXvol", "", [] { return PV::iEffectsVolume == 0 && PV::iMusicVolume == 50; }},
      {"ShowGhost", "", [] { return !PV::bShowGhost && PV::bPlayMusic; }},
      {"UserName", "", [] { return PV::sUserName.empty(); }},
      {"GameState", "", [] { return PV::GameState.empty(); }},
      {"LastUpdateCheck", "", [] { return PV::dLastUpdateCheck == 0; }},
      {"ShowGhost", "true", [] { return PV::bShowGhost; }},
      {"ShowGhost", "t", [] { return PV::bShowGhost; }},
      {"ShowGhost", "b", [] { return PV::bShowGhost; }},
      {"ShowGhost", "1", [] { return PV::bShowGhost; }},
      {"ShowGhost", "True", [] { return PV::bShowGhost; }},
      {"ShowGhost", "false", [] { return !PV::bShowGhost; }},
      {"ShowGhost", "0", [] { return !PV::bShowGhost; }},
      {"ShowGhost", "yes", [] { return !PV::bShowGhost; }},
      {"FXvol", "12.9", [] { return PV::iEffectsVolume == 12; }},
      {"BoardSize", "-3", [] { return PV::iBoardSize == -3; }},
      {"FXvol", "abc", [] { return PV::iEffectsVolume == 0; }},
      {"MaximumLevelReached", "1e12", [] { return PV::iMaximumLevelReached == kMax; }},
      {"KeyMoveLeft", "-99999999999", [] { return PV::iKeyMoveLeft == -kMax - 1; }},
      {"RunCount", "2147483647", [] { return PV::RunCount == kMax; }},  // no overflow
      {"RunCount", "", [] { return PV::RunCount == 1; }},
      {"LastUpdateCheck", "3900000000.5", [] { return PV::dLastUpdateCheck == 3900000000.5; }},
  };
  for (const auto& c : cases) {
    // The SetUp call inside the loop clears the file and the values left by the previous case.
    SetUp();
    // Other items around it, in an order of their own.
    WriteBytes(PrefFile(), PrefsOf({{"KeyDropDown", "101"}, {c.key, c.content}, {"x", "y"}}));
    EasyPreferenceManager::PreferencesRead();
    EXPECT_TRUE(c.holds()) << c.key << "=" << c.content;
    // The neighbouring item is still read, and the missing KeyMoveRight keeps its default of 29.
    EXPECT_EQ(PV::iKeyDropDown, 101);
    EXPECT_EQ(PV::iKeyMoveRight, 29);
  }
}

// The slider and the sound take 0 to 100: a volume past either end reads
// as that end, and the file is mended at the next write.
TEST_F(PreferencesTest, VolumesAreKeptWithinTheirRange) {
  struct Case {
    const char* content;
    int32_t volume;
    const char* written;
  };
  // clang-format off
  const Case cases[] = {
      {"-5",          0,   ""},
      {"-2147483648", 0,   ""},
      {"-1e300",      0,   ""},
      {"0",           0,   ""},
      {"1",           1,   "1"},
      {"99.9",        99,  "99"},
      {"100",         100, "100"},
      {"101",         100, "100"},
      {"2147483647",  100, "100"},
      {"1e12",        100, "100"},
  };
  // clang-format on
  for (const char* key : {"FXvol", "MusicVol"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(key) + "=" + c.content);
      SetUp();
      WriteBytes(PrefFile(), PrefsOf({{key, c.content}}));
      EasyPreferenceManager::PreferencesRead();
      const bool effects = std::string(key) == "FXvol";
      EXPECT_EQ(effects ? PV::iEffectsVolume : PV::iMusicVolume, c.volume);
      // The other volume keeps its default of 50.
      EXPECT_EQ(effects ? PV::iMusicVolume : PV::iEffectsVolume, 50);
      EasyPreferenceManager::PreferencesWrite();
      KeyList written;
      written.AddData(ReadBytes(PrefFile()));
      // A clamped 0 is written as empty text, as every 0 is.
      EXPECT_EQ(written.GetItem(key), c.written);
    }
  }
}

TEST_F(PreferencesTest, EarlierLocationIsReadButNeverWritten) {
  std::string legacy = PrefsOf({{"UserName", "Old"}, {"RunCount", "4"}});
  WriteBytes(LegacyFile(), legacy);
  EasyPreferenceManager::PreferencesRead();
  EXPECT_EQ(PV::sUserName, "Old");
  // The earlier location's RunCount of 4 is read and this launch counted, giving 5; the write
  // below leaves the old file byte for byte.
  EXPECT_EQ(PV::RunCount, 5);
  EasyPreferenceManager::PreferencesWrite();
  EXPECT_EQ(ReadBytes(LegacyFile()), legacy);
  // SetUp removes the earlier file, so it is written afresh; the write then stores the scrambled
  // values in the new place, and the read takes "junk" from there.
  SetUp();
  WriteBytes(LegacyFile(), legacy);
  EasyPreferenceManager::PreferencesWrite();
  EasyPreferenceManager::PreferencesRead();  // the new place wins once it exists
  EXPECT_EQ(PV::sUserName, "junk");
}

TEST_F(PreferencesTest, TextFormFileIsAccepted) {
  // Tags are matched to keys exactly, so the lowercase fullscreen tag is ignored. A text-form file
  // is replaced by the next write without being kept aside.
  WriteBytes(PrefFile(), "<UserName>Zed</UserName><FXvol>70</FXvol><fullscreen>t</fullscreen>");
  EasyPreferenceManager::PreferencesRead();
  EXPECT_EQ(PV::sUserName, "Zed");
  EXPECT_EQ(PV::iEffectsVolume, 70);
  EXPECT_FALSE(PV::Fullscreen);  // tags must spell the keys exactly
  EasyPreferenceManager::PreferencesWrite();
  EXPECT_FALSE(fs::exists(Aside()));
}

TEST_F(PreferencesTest, DamagedFileIsReportedOnceAndKeptAsideBeforeTheFirstWrite) {
  HighscoreManager::dEntry = {{"A", 3, false, true, 1, 1, 1, 1, "20x20"}};
  std::string table = HighscoreManager::StoreScores();
  std::string badRow = Hex("01 69 01 07");
  std::string good = PrefsOf({{"UserName", "Kept"}, {"HighscoreList", table}});
  // The number after this message is the first byte of the file or of the damaged data: 0 for an
  // empty file, 9 for the unknown format byte, 7 for the damaged table.
  const std::string kFormat = "Critical err: Input Format unknown: ";
  const std::string kRead =
      "Error reading Preferences file, default preference values will be used.";
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string message;  // shown exactly once; "" for none
    std::string userName;
  };
  // A file cut short still yields the items before the cut, with no message. A foreign file that
  // begins like a tag gives defaults silently, while a folder in the file's place or a file over
  // the cap gives the read error.
  Case cases[] = {
      {"empty file", [&] { WriteBytes(PrefFile(), ""); }, kFormat + "0", "Anonymous"},
      {"unknown format byte", [&] { WriteBytes(PrefFile(), Hex("09") + good.substr(1)); },
       kFormat + "9", "Anonymous"},
      {"cut short", [&] { WriteBytes(PrefFile(), good.substr(0, good.size() - 1)); }, "", "Kept"},
      {"damaged rows in the table",
       [&] {
         std::string rows = Hex("01") + badRow + badRow + badRow;
         WriteBytes(PrefFile(), PrefsOf({{"UserName", "Kept"}, {"HighscoreList", rows}}));
       },
       kFormat + "7", "Kept"},
      {"a folder in its place", [&] { fs::create_directories(PrefFile() / "inner"); }, kRead,
       "Anonymous"},
      {"a foreign file that begins like a tag",
       [&] { WriteBytes(PrefFile(), "<html><body>not ours</body></html>"); }, "", "Anonymous"},
      {"larger than 16 MiB",
       [&] {
         WriteBytes(PrefFile(), good);
         fs::resize_file(PrefFile(), EasyPreferenceManager::kMaxFileBytes + 1);
       },
       kRead, "Anonymous"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.make();
    // For the folder case, the file checked afterwards is the one inside that folder.
    fs::path original = fs::is_directory(PrefFile()) ? PrefFile() / "inner" : PrefFile();
    std::string before = fs::is_directory(PrefFile()) ? "" : ReadBytes(PrefFile());
    MessageCatcher catcher;
    EasyPreferenceManager::PreferencesRead();
    EXPECT_EQ(catcher.messages,
              c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    EXPECT_EQ(PV::sUserName, c.userName);
    EXPECT_TRUE(fs::exists(original));  // reading never moves it

    // A copy of an earlier damaged file stays: this one takes the next name.
    WriteBytes(Aside(), "older copy");
    EasyPreferenceManager::PreferencesWrite();
    EXPECT_EQ(catcher.messages.size(), c.message.empty() ? 0u : 1u);
    EXPECT_EQ(ReadBytes(Aside()), "older copy");
    // A folder in the file's place is moved aside whole, contents included.
    if (fs::is_directory(Aside(2))) {
      EXPECT_TRUE(fs::exists(Aside(2) / "inner"));
    } else {
      EXPECT_EQ(ReadBytes(Aside(2)), before);
    }
    EasyPreferenceManager::PreferencesRead();
    EXPECT_EQ(PV::sUserName, c.userName);  // the new file holds what was read
    fs::remove_all(Aside());
    fs::remove_all(Aside(2));
    EasyPreferenceManager::PreferencesWrite();
    EXPECT_FALSE(fs::exists(Aside()));  // a sound file is simply replaced
  }
}

// Each round keeps its damaged file under the first free name: 1 and 2, then in round 3 names 3 (a
// folder) and 4 (a dangling link) count as taken, even though the link points nowhere, so 5 is
// used.
TEST_F(PreferencesTest, KeepingADamagedFileAsideNeverReplacesAnything) {
  // What already lies under the names tried: copies kept by earlier runs,
  // a folder of the player's, a link to nowhere.
  auto occupy = [] {
    fs::create_directories(Aside(3) / "player's");
    WriteBytes(Aside(3) / "player's" / "notes", "mine");
    fs::create_symlink("nowhere", Aside(4));
  };
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    if (round == 3) occupy();
    const std::string damaged = Hex("09") + "damaged " + std::to_string(round);
    WriteBytes(PrefFile(), damaged);
    MessageCatcher catcher;
    EasyPreferenceManager::PreferencesRead();
    EasyPreferenceManager::PreferencesWrite();
    const int kept = round == 3 ? 5 : round;
    EXPECT_EQ(ReadBytes(Aside(kept)), damaged);
    EXPECT_EQ(ReadBytes(PrefFile())[0], 1);  // a sound file in its place
  }
  EXPECT_EQ(ReadBytes(Aside(1)), Hex("09") + "damaged 1");
  EXPECT_EQ(ReadBytes(Aside(2)), Hex("09") + "damaged 2");
  EXPECT_EQ(ReadBytes(Aside(3) / "player's" / "notes"), "mine");
  EXPECT_EQ(fs::read_symlink(Aside(4)), "nowhere");
}

// Files just under the read cap made of millions of items that hold
// nothing: only the items a read looks up, and only the rows the highscore
// table keeps, are read, and the read holds a few times the file at most.
TEST_F(PreferencesTest, MillionsOfEmptyItemsAreReadInAFewTimesTheFilesSize) {
  // As many copies of the piece as fill the file, after the user's name.
  auto filled = [](const std::string& head, const std::string& piece) {
    std::string bytes = head;
    // The copy count leaves 200 bytes for the head and the list's framing; the assertions below
    // check the file lands within 300 bytes under the cap.
    const size_t count = (EasyPreferenceManager::kMaxFileBytes - 200) / piece.size();
    bytes.reserve(head.size() + count * piece.size());
    for (size_t i = 0; i < count; ++i) bytes += piece;
    return bytes;
  };
  const std::string name = PrefsOf({{"UserName", "Kept"}});
  struct Case {
    const char* name;
    std::function<std::string()> file;
    size_t rows;
  };
  const Case cases[] = {
      // Rows of no board are read, then dropped.
      {"empty highscore rows",
       [&] {
         return PrefsOf(
             {{"UserName", "Kept"}, {"HighscoreList", filled(Hex("01"), Hex("01 69 00"))}});
       },
       0},
      {"highscore rows that hold only their board",
       [&] {
         // Of these rows the table ends up keeping 101.
         const std::string row = Hex("01 69 09 01 01 62 05 32 30 78 32 30");
         return PrefsOf({{"UserName", "Kept"}, {"HighscoreList", filled(Hex("01"), row)}});
       },
       101},
      {"empty items of no key", [&] { return filled(name, Hex("00 00")); }, 0},
      {"the user's name again and again",
       [&] { return filled(name, Hex("08") + "UserName" + Hex("00")); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(PrefFile(), c.file());
    const size_t fileSize = fs::file_size(PrefFile());
    ASSERT_LE(fileSize, static_cast<size_t>(EasyPreferenceManager::kMaxFileBytes));
    ASSERT_GT(fileSize, static_cast<size_t>(EasyPreferenceManager::kMaxFileBytes) - 300);

    MessageCatcher catcher;
    // The peak is measured from what was already held, so only the read itself counts against the
    // limit of four times the file.
    HeldBytes::ResetPeak();
    const size_t before = HeldBytes::Current();
    EasyPreferenceManager::PreferencesRead();
    const size_t held = HeldBytes::Peak() - before;
    EXPECT_LE(held, 4 * fileSize) << held / fileSize << " times the file";
    EXPECT_EQ(PV::sUserName, "Kept");
    EXPECT_EQ(HighscoreManager::dEntry.size(), c.rows);
  }
}

// Each injected fault or the read-only folder must produce exactly one message, leave the old file
// as it was, and leave no second entry, such as a temporary file, in the folder.
TEST_F(PreferencesTest, FailedSaveKeepsTheOldFileAndSaysSo) {
  PV::sUserName = "Old";
  EasyPreferenceManager::PreferencesWrite();
  const std::string old = ReadBytes(PrefFile());
  PV::sUserName = "New";
  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  std::vector<Case> cases = {
      {"temporary file cannot be made", [] { BinaryStream::SetWriteFaultForTests("create"); }},
      {"disk full while writing", [] { BinaryStream::SetWriteFaultForTests("write"); }},
      {"flush fails", [] { BinaryStream::SetWriteFaultForTests("flush"); }},
      {"rename fails", [] { BinaryStream::SetWriteFaultForTests("rename"); }},
  };
  if (geteuid() != 0) {  // permissions do not hold back the superuser
    cases.push_back({"folder not writable", [] {
                       fs::permissions(AppFolder(), fs::perms::owner_read | fs::perms::owner_exec,
                                       fs::perm_options::replace);
                     }});
  }
  for (const auto& c : cases) {
    MessageCatcher catcher;
    c.arrange();
    EasyPreferenceManager::PreferencesWrite();
    // TearDown inside the loop clears the fault and restores permissions before the checks, which
    // need to read the folder.
    TearDown();
    EXPECT_EQ(catcher.messages, std::vector<std::string>{"Error saving preferences."}) << c.name;
    EXPECT_EQ(ReadBytes(PrefFile()), old) << c.name;
    EXPECT_EQ(std::distance(fs::directory_iterator(AppFolder()), fs::directory_iterator()), 1)
        << c.name;
  }

  // No folder can be made where a file stands in its way.
  SetUp();
  WriteBytes(AppFolder(), "in the way");
  MessageCatcher catcher;
  EasyPreferenceManager::PreferencesWrite();
  EXPECT_EQ(catcher.messages, std::vector<std::string>{"Error saving preferences."});
  // The blocking file is left untouched.
  EXPECT_EQ(ReadBytes(AppFolder()), "in the way");
}

TEST_F(PreferencesTest, FolderIsCreatedWithMissingParents) {
  fs::path data = SpecialFolder::ApplicationData().Path();
  fs::remove_all(data);
  // With the data folder gone, the file reference asked for without creating anything is not
  // valid.
  EXPECT_FALSE(EasyPreferenceManager::GetPrefFile(false).IsValid());
  // The write creates the data folder and every parent it needs before saving.
  EasyPreferenceManager::PreferencesWrite();
  EXPECT_TRUE(fs::is_regular_file(PrefFile()));
  EXPECT_EQ(EasyPreferenceManager::GetPrefFile(false).Path(), PrefFile());
}
