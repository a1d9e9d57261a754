// The audio device runs only while a sound plays (SDL's dummy driver), and
// closes on a thread of its own that the program's thread keeps in line with.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "framework/Clock.h"
#include "framework/FolderItem.h"
#include "framework/Sound.h"
#include "framework/internal/SoundDevice.h"

namespace {

// The bundle's cues, 0.22 s and 1.1 s long.
struct Cues {
  std::shared_ptr<Sound> drop = Sound::Open(ResourcesFolder().Child("SndDrop.wav"));
  std::shared_ptr<Sound> over = Sound::Open(ResourcesFolder().Child("GameOver.wav"));
};

// A mixer that writes down what it is asked, and can hold its next close
// open until a caller comes to wait for it. A call made while a close is
// under way is written down as such and lets the close go, so a caller that
// does not wait shows in the record rather than hanging the test.
class StandInDevice : public SoundDevice {
 public:
  void HoldNextClose() {
    std::lock_guard<std::mutex> held(lock_);
    hold_ = true;
  }
  // Whether a close is held now; waits for it within a generous bound.
  bool CloseHeld() {
    std::unique_lock<std::mutex> held(lock_);
    return changed_.wait_for(held, std::chrono::seconds(60), [&] { return holding_; });
  }
  void LetGo() {
    std::lock_guard<std::mutex> held(lock_);
    hold_ = false;
    changed_.notify_all();
  }
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> held(lock_);
    return calls_;
  }

  bool Start() override { return Note("start"); }
  void Stop() override { Note("stop"); }
  bool Open() override { return Note("open"); }
  void Close() override {
    std::unique_lock<std::mutex> held(lock_);
    calls_.push_back("close");
    closing_ = true;
    holding_ = hold_;
    changed_.notify_all();
    changed_.wait(held, [&] { return !hold_; });
    holding_ = false;
    closing_ = false;
    calls_.push_back("closed");
  }
  void CloseAwaited() override {
    std::lock_guard<std::mutex> held(lock_);
    calls_.push_back("awaited");
    hold_ = false;
    changed_.notify_all();
  }
  void SetChannels(int count) override { Note("channels " + std::to_string(count)); }
  void* Load(const std::string&) override {
    Note("load");
    return new int(0);
  }
  void Free(void* sound) override {
    Note("free");
    delete static_cast<int*>(sound);
  }
  int64_t LengthMicros(void*) override { return 200000; }
  bool IsSound(const std::string&) override { return Note("is sound"); }
  void Play(int channel, void*) override { Note("play " + std::to_string(channel)); }
  void Halt(int channel) override { Note("halt " + std::to_string(channel)); }
  bool Playing(int channel) override { return Note("playing " + std::to_string(channel)); }
  int Volume(int channel) override {
    Note("volume " + std::to_string(channel));
    return kFullVolume;
  }
  void SetVolume(int channel, int volume) override {
    Note("set volume " + std::to_string(channel) + " " + std::to_string(volume));
  }
  void SetPanning(int channel, uint8_t left, uint8_t right) override {
    Note("panning " + std::to_string(channel) + " " + std::to_string(left) + " " +
         std::to_string(right));
  }

 private:
  bool Note(const std::string& call) {
    std::lock_guard<std::mutex> held(lock_);
    if (closing_) {
      calls_.push_back(call + " while closing");
      hold_ = false;
      changed_.notify_all();
    } else {
      calls_.push_back(call);
    }
    return true;
  }

  std::mutex lock_;
  std::condition_variable changed_;
  bool hold_ = false;     // the next close waits for a caller
  bool holding_ = false;  // a close is waiting now
  bool closing_ = false;
  std::vector<std::string> calls_;
};

class SoundDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { UseSoundDeviceForTests(&device); }
  void TearDown() override {
    device.LetGo();
    UseSoundDeviceForTests(nullptr);
  }
  StandInDevice device;
};

}  // namespace

TEST(Sound, TheDeviceClosesOnceTheLastSoundHasEndedAndTheNextOpensIt) {
  Cues cues;
  ASSERT_TRUE(cues.drop && cues.over);
  ASSERT_TRUE(Sound::DeviceAvailable());
  // Loading the sounds opened it; with nothing to play it closes.
  Clock::Advance(5000);
  EXPECT_FALSE(Sound::DeviceRunning());

  cues.drop->Play();
  EXPECT_TRUE(Sound::DeviceRunning());
  EXPECT_TRUE(cues.drop->IsPlaying());
  Clock::Advance(5100);  // the cue has ended; the device stays ready for the next
  EXPECT_TRUE(Sound::DeviceRunning());
  Clock::Advance(200);
  EXPECT_FALSE(Sound::DeviceRunning());
  EXPECT_FALSE(cues.drop->IsPlaying());

  // The first sound after the pause is heard from its start, and again
  // after a stop, as a restarted cue is.
  cues.over->Play();
  EXPECT_TRUE(Sound::DeviceRunning());
  EXPECT_TRUE(cues.over->IsPlaying());
  cues.over->Stop();
  cues.over->Play();
  EXPECT_TRUE(cues.over->IsPlaying());
  EXPECT_EQ(cues.over->PlayCount(), 2);
}

TEST(Sound, TheDeviceStaysOpenUntilTheLongestSoundHasEnded) {
  Cues cues;
  ASSERT_TRUE(cues.drop && cues.over);
  ASSERT_TRUE(Sound::DeviceAvailable());
  cues.drop->SetVolume(30);
  cues.over->Play();  // 1.1 s
  Clock::Advance(500);
  cues.drop->Play();  // ends at 0.72 s, before the first
  Clock::Advance(800);
  EXPECT_TRUE(Sound::DeviceRunning());
  EXPECT_TRUE(cues.over->IsPlaying());
  Clock::Advance(4700);
  EXPECT_TRUE(Sound::DeviceRunning());
  Clock::Advance(200);  // 1.1 s and five seconds more
  EXPECT_FALSE(Sound::DeviceRunning());
  EXPECT_EQ(cues.drop->MixerVolume(), -1);
  // A device opened anew by one sound gives every sound its own volume
  // again when it plays, not the mixer's full volume.
  cues.over->Play();
  cues.drop->Play();
  EXPECT_TRUE(cues.drop->IsPlaying());
  EXPECT_EQ(cues.drop->MixerVolume(), 30 * 128 / 100);
}

TEST(Sound, CuesOfAGameInPlayKeepTheDeviceOpenBetweenThem) {
  Cues cues;
  ASSERT_TRUE(cues.drop);
  ASSERT_TRUE(Sound::DeviceAvailable());
  Clock::Advance(6000);
  ASSERT_FALSE(Sound::DeviceRunning());
  // A move every second or two: one opening for all of them, none closed
  // between two cues.
  cues.drop->Play();
  for (int64_t gap : {1000, 2000, 1500, 3000}) {
    Clock::Advance(gap);
    EXPECT_TRUE(Sound::DeviceRunning()) << "after a gap of " << gap << " ms";
    cues.drop->Play();
  }
  Clock::Advance(6000);
  EXPECT_FALSE(Sound::DeviceRunning());
  // Sounds freed while the device closes leave it closed and play nothing.
  cues.drop.reset();
  EXPECT_FALSE(Sound::DeviceRunning());
}

// The close runs on a thread of its own while the program goes on; what
// next needs the device waits there until the close has ended, as the
// mixer would otherwise be opened or a sound freed under its feet.
TEST_F(SoundDeviceTest, NothingTouchesTheDeviceWhileItCloses) {
  const FolderItem file = ResourcesFolder().Child("SndDrop.wav");
  struct Row {
    const char* what;
    std::function<void(std::shared_ptr<Sound>&)> act;
    const char* first;  // the device's first call once the close has ended
  };
  const Row rows[] = {
      {"a cue played", [](std::shared_ptr<Sound>& s) { s->Play(); }, "open"},
      {"another sound opened", [&](std::shared_ptr<Sound>&) { Sound::Open(file); }, "open"},
      {"a sound freed", [](std::shared_ptr<Sound>& s) { s.reset(); }, "free"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::shared_ptr<Sound> sound = Sound::Open(file);
    ASSERT_TRUE(sound);
    sound->Play();
    device.HoldNextClose();
    Clock::Advance(6000);
    ASSERT_TRUE(device.CloseHeld());
    std::vector<std::string> calls = device.Calls();
    ASSERT_EQ(calls.back(), "close");
    const size_t from = calls.size() - 1;

    // Whatever asks nothing of the device goes on meanwhile.
    EXPECT_FALSE(Sound::DeviceRunning());
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(sound->MixerVolume(), -1);
    sound->SetVolume(40);
    sound->SetPan(-50);
    sound->Stop();
    EXPECT_EQ(device.Calls().size(), from + 1);

    row.act(sound);
    calls = device.Calls();
    calls.erase(calls.begin(), calls.begin() + from);
    calls.resize(std::min<size_t>(calls.size(), 4));
    EXPECT_EQ(calls, (std::vector<std::string>{"close", "awaited", "closed", row.first}));
  }
}
