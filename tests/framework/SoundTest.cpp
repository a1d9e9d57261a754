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
  Clock::Advance(300);
  EXPECT_FALSE(Sound::DeviceRunning());

  cues.drop->Play();
  EXPECT_TRUE(Sound::DeviceRunning());
  EXPECT_TRUE(cues.drop->IsPlaying());
  Clock::Advance(400);  // the cue has ended; the device plays out what it holds
  EXPECT_TRUE(Sound::DeviceRunning());
  Clock::Advance(100);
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
  Clock::Advance(100);  // 1.1 s and a quarter of a second more
  EXPECT_FALSE(Sound::DeviceRunning());
  EXPECT_EQ(cues.drop->MixerVolume(), -1);
  // A device opened anew by one sound gives every sound its own volume
  // again when it plays, not the mixer's full volume.
  cues.over->Play();
  cues.drop->Play();
  EXPECT_TRUE(cues.drop->IsPlaying());
  EXPECT_EQ(cues.drop->MixerVolume(), 30 * 128 / 100);
}
