#pragma once

#include <cstdint>
#include <string>

// What Sound asks of the mixer, so a test can stand in for it. Close is
// called on a thread of its own and may take a while; everything else comes
// from the program's thread, never while a close is under way.
class SoundDevice {
 public:
  // The mixer's own volume scale.
  static constexpr int kFullVolume = 128;

  virtual ~SoundDevice() = default;

  // The audio subsystem; false when there is none.
  virtual bool Start() = 0;
  virtual void Stop() = 0;
  virtual bool Open() = 0;
  virtual void Close() = 0;
  virtual void SetChannels(int count) = 0;

  // A loaded sound, or nullptr when the file is none.
  virtual void* Load(const std::string& path) = 0;
  virtual void Free(void* sound) = 0;
  virtual int64_t LengthMicros(void* sound) = 0;
  // Whether the file is a sound, asked when no device could be opened.
  virtual bool IsSound(const std::string& path) = 0;

  virtual void Play(int channel, void* sound) = 0;
  virtual void Halt(int channel) = 0;  // -1: every channel
  virtual bool Playing(int channel) = 0;
  virtual int Volume(int channel) = 0;
  virtual void SetVolume(int channel, int volume) = 0;
  virtual void SetPanning(int channel, uint8_t left, uint8_t right) = 0;

  // A caller on the program's thread is about to wait for the close under
  // way. The mixer has nothing to do here; a stand-in that holds its close
  // open lets it end now.
  virtual void CloseAwaited() {}
};

// The device every sound uses from now on; nullptr gives the mixer back.
// Only with no sound open: a sound is freed by the device that loaded it.
void UseSoundDeviceForTests(SoundDevice* device);
