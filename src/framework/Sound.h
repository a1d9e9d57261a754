#pragma once

#include <memory>
#include <string>

#include "framework/FolderItem.h"

// A sound opened from a file, with its own mixer channel, so stopping and
// playing it again restarts it while other sounds go on. Without an audio
// device every sound plays silently. The device runs only while sounds
// play: it is closed some seconds after the last one has ended, without
// holding up the caller, and opened again by the next.
class Sound {
 public:
  // nullptr when the file cannot be read as a sound.
  static std::shared_ptr<Sound> Open(const FolderItem& file);
  ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  void Play();
  void Stop();
  bool IsPlaying() const;

  int Pan() const { return pan_; }
  void SetPan(int pan);  // -100 full left to 100 full right
  int Volume() const { return volume_; }
  void SetVolume(int volume);  // 0 to 100

  int PlayCount() const { return playCount_; }
  // The volume the mixer gives this sound's channel now, on its own scale
  // of 0 to 128; -1 while the device is closed.
  int MixerVolume() const;

  // Whether a real (or dummy) audio device could be opened.
  static bool DeviceAvailable();
  // Whether the device is open now.
  static bool DeviceRunning();

 private:
  Sound() = default;
  void ApplyPan();
  void ApplyVolume();
  void* chunk_ = nullptr;  // Mix_Chunk
  int channel_ = -1;
  int opening_ = 0;  // the device opening whose channel has our pan and volume
  int pan_ = 0;
  int volume_ = 100;
  int playCount_ = 0;
};
