// The audio device runs only while a sound plays (SDL's dummy driver).

#include <gtest/gtest.h>

#include "framework/Clock.h"
#include "framework/FolderItem.h"
#include "framework/Sound.h"

namespace {

// The bundle's cues, 0.22 s and 1.1 s long.
struct Cues {
  std::shared_ptr<Sound> drop = Sound::Open(ResourcesFolder().Child("SndDrop.wav"));
  std::shared_ptr<Sound> over = Sound::Open(ResourcesFolder().Child("GameOver.wav"));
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
