// Sound cues: the table, volumes and pan, the settings, and the cue files.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "board/BoardTestSupport.h"
#include "framework/FolderItem.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Base names of the cue files in the test resources, each read or copied as base plus ".wav".
// Leaving out "LevelUp" drops the code "nl" from the loaded table, as the first folder case below
// shows.
const char* const kCueFiles[] = {"SndDrop",   "DropHard",  "GameOver", "RowBlink",    "MovePiece",
                                 "FlipPiece", "FlipBoard", "LevelUp",  "BoardCleared"};

// Binary mode keeps the WAV bytes exactly as stored. A file that cannot be opened yields an empty
// string, which the size assertion in the cue-file test then rejects.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every cue's play count, by code.
std::map<std::string, int> AllPlays() {
  std::map<std::string, int> plays;
  // CodeLookup and EventSound are indexed together. A slot with no sound object reports -1, so it
  // stays distinct from a sound that played zero times.
  for (size_t i = 0; i < EventManager::CodeLookup.size(); ++i) {
    auto& s = EventManager::EventSound[i];
    plays[EventManager::CodeLookup[i]] = s ? s->PlayCount() : -1;
  }
  return plays;
}

// A resources folder of the test's own, restored afterwards.
class OwnResources {
 public:
  // ForgetSounds runs before the folder is switched, so the next LoadSounds or cue reads this
  // folder and not the cue table of an earlier case.
  explicit OwnResources(const std::string& name) : folder_(TestHome() / name) {
    fs::create_directories(folder_);
    ForgetSounds();
    SetResourcesFolderForTests(folder_);
  }
  // Points back at the shared test resources and forgets this folder's sounds, so later tests load
  // the normal bundle again.
  ~OwnResources() {
    SetResourcesFolderForTests(TestResources());
    ForgetSounds();
  }
  // The copy can take any name, which lets a case try odd extensions, extra dots or a different
  // letter case on a real sound.
  void CopyCue(const std::string& base, const std::string& as) {
    fs::copy_file(TestResources() / (base + ".wav"), folder_ / as);
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }

 private:
  fs::path folder_;
};

}  // namespace

TEST_F(BoardTest, TheCueTableFromTheBundle) {
  EventManager::LoadSounds();
  EXPECT_EQ(EventManager::CodeLookup,
            (std::vector<std::string>{"dh", "mh", "go", "fr", "mp", "rp", "rb", "nl", "tc"}));
  // Table volumes line up with CodeLookup's order, one per code.
  EXPECT_EQ(EventManager::EventVolume, (std::vector<int32_t>{50, 50, 50, 20, 100, 25, 15, 15, 25}));
  for (const auto& sound : EventManager::EventSound) EXPECT_NE(sound, nullptr);
  EXPECT_TRUE(EventManager::fSound.empty());
  EXPECT_TRUE(EventManager::sSoundName.empty());
}

TEST_F(BoardTest, CueVolumeAndPan) {
  struct Case {
    int32_t effectsVolume;
    const char* code;
    int32_t pan, volume;
    int32_t wantVolume;
  };
  // The wanted volumes fit the cue's table volume scaled by the effects setting as a percent, and
  // by the passed volume as a percent when it is not -1, rounded down. For example, "nl" 15 at 50
  // gives 7.5, so 7, and "rb" 15 at 100 with 40 passed gives 6.
  const Case cases[] = {
      {50, "mp", 30, -1, 50}, {50, "fr", 0, -1, 10},   {100, "go", 0, -1, 50},
      {50, "nl", 0, -1, 7},   {50, "tc", -75, -1, 12}, {1, "mp", 75, -1, 1},
      {100, "rb", 0, 40, 6},  {73, "dh", -20, -1, 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // A changed setting counts from the next cue on.
    PreferenceVariables::iEffectsVolume = c.effectsVolume;
    // Counting from a before value keeps plays left over from earlier cases out of the check.
    int before = CuePlays(c.code);
    EventManager::HandleEvent(c.code, c.pan, c.volume);
    EXPECT_EQ(CuePlays(c.code) - before, 1);
    EXPECT_EQ(CueSound(c.code)->Volume(), c.wantVolume);
    EXPECT_EQ(CueSound(c.code)->Pan(), c.pan);
  }
  // A repeated cue restarts its own sound rather than layering a second.
  std::shared_ptr<Sound> move = CueSound("mp");
  int before = move->PlayCount();
  EventManager::HandleEvent("mp", 0, -1);
  EventManager::HandleEvent("mp", 0, -1);
  EXPECT_EQ(move->PlayCount() - before, 2);
  // Handling cues never adds entries to the table.
  EXPECT_EQ(EventManager::CodeLookup.size(), 9u);
}

TEST_F(BoardTest, UnknownCodesAndSoundOffPlayNothing) {
  EventManager::LoadSounds();
  auto plays = AllPlays();
  // Codes match exactly, so a different letter case, a trailing space or an empty code plays
  // nothing.
  for (const char* code : {"ds", "zz", "", "MP", "mp "}) EventManager::HandleEvent(code, 0, -1);
  EXPECT_EQ(AllPlays(), plays);

  // With sound effects off nothing is even read.
  ForgetSounds();
  // Board moves and a cue with effects off leave the table unloaded. Switching effects back on
  // loads the sounds at the next cue, and "go" then plays exactly once on its fresh sound.
  PreferenceVariables::bSoundEffects = false;
  board->SetPiece(GameCanvas::kCorner3, 5, 5);
  board->MoveLeft();
  EventManager::HandleEvent("go", 0, -1);
  EXPECT_FALSE(EventManager::bSoundsLoaded);
  EXPECT_TRUE(EventManager::CodeLookup.empty());
  PreferenceVariables::bSoundEffects = true;
  EventManager::HandleEvent("go", 0, -1);
  EXPECT_EQ(CuePlays("go"), 1);
}

TEST_F(BoardTest, ResourcesFolderDecidesWhichCuesSound) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // cue to copy, as name ("" junk)
    std::vector<std::string> codes;
    std::set<std::string> silent;  // in the table, but not a sound
  };
  std::vector<std::pair<std::string, std::string>> allButLevelUp;
  for (const char* base : kCueFiles) {
    if (std::strcmp(base, "LevelUp") != 0)
      allButLevelUp.push_back({base, std::string(base) + ".wav"});
  }
  // In "sound first" and "junk first" the file whose name sorts first decides whether "go" sounds.
  // A file without an extension or with several dots still gives its code, while a lower-case name
  // gives none.
  const Case cases[] = {
      {"no LevelUp", allButLevelUp, {"dh", "mh", "go", "fr", "mp", "rp", "rb", "tc"}, {}},
      {"sound first", {{"GameOver", "GameOver.wav"}, {"", "GameOver.zzz"}}, {"go"}, {}},
      {"junk first", {{"", "GameOver.aiff"}, {"GameOver", "GameOver.wav"}}, {"go"}, {"go"}},
      {"no extension, several dots",
       {{"MovePiece", "MovePiece"}, {"RowBlink", "RowBlink.x.wav"}},
       {"fr", "mp"},
       {}},
      {"other letter case", {{"GameOver", "gameover.wav"}}, {}, {}},
  };
  // Each case gets its own folder, so files from an earlier case cannot leak into the next.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OwnResources folder("resources" + std::to_string(n++));
    for (const auto& [cue, as] : c.files) {
      if (cue.empty()) {
        folder.Write(as, "not a sound at all");
      } else {
        folder.CopyCue(cue, as);
      }
    }
    EventManager::LoadSounds();
    EXPECT_EQ(EventManager::CodeLookup, c.codes);
    for (const std::string& code : c.codes) {
      int before = CuePlays(code);
      EventManager::HandleEvent(code, 0, -1);
      EXPECT_EQ(CuePlays(code) - before, c.silent.count(code) ? 0 : 1) << code;
    }
    EventManager::HandleEvent("nl", 0, -1);  // silent unless listed
  }
  // No bundle folder: every cue stays silent for the run, even with a
  // Resources folder full of cues in the folder the program started from.
  OwnResources folder("unused");
  const fs::path started = TestHome() / "started-here";
  fs::create_directories(started / "Resources");
  fs::copy_file(TestResources() / "GameOver.wav", started / "Resources" / "GameOver.wav");
  const fs::path before = fs::current_path();
  // The working folder is restored before the checks, so a failure cannot leave the process
  // elsewhere. Loading counts as done even though it found no cues.
  fs::current_path(started);
  SetResourcesFolderForTests(TestHome() / "missing");
  EventManager::HandleEvent("go", 0, -1);
  fs::current_path(before);
  EXPECT_TRUE(EventManager::bSoundsLoaded);
  EXPECT_TRUE(EventManager::CodeLookup.empty());
}

TEST_F(BoardTest, PanFollowsThePiece) {
  struct Case {
    int32_t type;
    int32_t x;
    bool spatial;
    int32_t want;
  };
  // A one-cell piece at either wall of the 20-wide field gives plus or minus 75. A wider piece at
  // a wall stops short at 67, a centred piece gives 0, and spatial sound off always gives 0.
  const Case cases[] = {
      {GameCanvas::kStepUp, 0, true, -67},     {GameCanvas::kStepUp, 17, true, 67},
      {GameCanvas::kCorner3, 9, true, 0},      {GameCanvas::kEleminator, 19, true, 75},
      {GameCanvas::kEleminator, 0, true, -75}, {GameCanvas::kStepUp, 0, false, 0},
      {GameCanvas::kEleminator, 19, false, 0},
  };
  StartGame(20, 1);
  for (const Case& c : cases) {
    PreferenceVariables::bSoundEffectsSpatial = c.spatial;
    board->SetPiece(c.type, c.x, 3);
    EXPECT_EQ(board->GetSoundPan(), c.want) << c.type << " at " << c.x;
  }
}

// The cue files are ours: short, distinct, audible and never clipped.
TEST(CueFiles, ShortDistinctAndUnclipped) {
  std::set<std::string> contents;
  for (const char* base : kCueFiles) {
    SCOPED_TRACE(base);
    std::string wav = ReadFile(TestResources() / (std::string(base) + ".wav"));
    // 44 bytes is the plain RIFF header, up to and including the data chunk's size.
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    // WAV fields are little-endian, so the low byte comes first.
    auto u16 = [&](size_t at) {
      return static_cast<uint16_t>(static_cast<uint8_t>(wav[at]) | static_cast<uint8_t>(wav[at + 1])
                                                                       << 8);
    };
    auto u32 = [&](size_t at) { return u16(at) | static_cast<uint32_t>(u16(at + 2)) << 16; };
    EXPECT_EQ(u16(20), 1);   // PCM
    // Sixteen bits means two bytes per sample per channel, hence the 2.0 in the duration. For
    // example, 22050 data bytes, mono at 22050 Hz, last 0.5 s.
    EXPECT_EQ(u16(34), 16);  // bits
    uint32_t rate = u32(24);
    uint32_t channels = u16(22);
    EXPECT_EQ(wav.substr(36, 4), "data");
    uint32_t bytes = u32(40);
    // The data chunk must follow the fmt chunk directly and run to the file's end.
    ASSERT_EQ(bytes + 44, wav.size());
    double seconds = static_cast<double>(bytes) / (2.0 * channels * rate);
    EXPECT_GT(seconds, 0.02);
    EXPECT_LT(seconds, 1.5);
    int peak = 0;
    // Samples are read as signed 16-bit. An odd trailing byte is skipped.
    for (size_t at = 44; at + 1 < wav.size(); at += 2) {
      peak = std::max(peak, std::abs(static_cast<int16_t>(u16(at))));
    }
    EXPECT_GT(peak, 8000) << "audible";
    EXPECT_LT(peak, 32000) << "headroom";
    // Only the sample data is compared, so the same sound with a different header still counts as
    // a duplicate.
    EXPECT_TRUE(contents.insert(wav.substr(44)).second) << "distinct";
    EXPECT_NE(Sound::Open(FolderItem(TestResources() / (std::string(base) + ".wav"))), nullptr);
  }
}
