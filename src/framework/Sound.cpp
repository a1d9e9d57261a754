#include "framework/Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "framework/Clock.h"
#include "framework/StateReset.h"
#include "framework/Timer.h"
#include "framework/internal/SoundDevice.h"

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kBytesPerSecond = kFrequency * kChannels * 2;  // 16-bit samples
// How long the device stays open after the last cue has ended. Cues of a
// game in play come closer together than this, so the device is opened and
// closed again only around a quiet spell (start screen, pause, game over),
// not between two moves.
constexpr int64_t kQuietAfterMicros = 5000000;

// The mixer, over SDL_mixer.
class Mixer final : public SoundDevice {
 public:
  bool Start() override { return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }
  void Stop() override { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

  // The mixer's format is fixed, so sounds loaded once play alike after the
  // device has been closed and opened again.
  bool Open() override {
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kChannels, 1024, nullptr, 0) != 0) {
      return false;
    }
    return true;
  }
  void Close() override { Mix_CloseAudio(); }
  void SetChannels(int count) override { Mix_AllocateChannels(count); }

  void* Load(const std::string& path) override { return Mix_LoadWAV(path.c_str()); }
  void Free(void* sound) override { Mix_FreeChunk(static_cast<Mix_Chunk*>(sound)); }
  int64_t LengthMicros(void* sound) override {
    return static_cast<int64_t>(static_cast<Mix_Chunk*>(sound)->alen) * 1000000 / kBytesPerSecond;
  }
  bool IsSound(const std::string& path) override {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) return false;
    SDL_FreeWAV(buffer);
    return true;
  }

  void Play(int channel, void* sound) override {
    Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(sound), 0);
  }
  void Halt(int channel) override { Mix_HaltChannel(channel); }
  bool Playing(int channel) override { return Mix_Playing(channel) != 0; }
  int Volume(int channel) override { return Mix_Volume(channel, -1); }
  void SetVolume(int channel, int volume) override { Mix_Volume(channel, volume); }
  void SetPanning(int channel, uint8_t left, uint8_t right) override {
    Mix_SetPanning(channel, left, right);
  }
};
static_assert(SoundDevice::kFullVolume == MIX_MAX_VOLUME);

SoundDevice* gStandIn = nullptr;  // a test's

SoundDevice& Device() {
  static Mixer* mixer = new Mixer();  // kept to the end: sounds may outlive main
  return gStandIn ? *gStandIn : *mixer;
}

bool gTried = false;
bool gAvailable = false;
bool gOpen = false;
// Counts the openings, so each sound knows whether its channel still has
// the volume and pan it gave it.
int gOpening = 0;
int gChannels = 0;
// When, on the program's clock, the last cue started so far has ended.
int64_t gQuietAt = 0;
Timer* gIdle = nullptr;

// Closing the device waits until its thread has played out two buffers of
// silence, some 50 ms: that wait is spent on a thread of its own, so the
// window goes on drawing. Nothing else touches the mixer until the close
// has ended.
struct Closing {
  std::mutex lock;
  std::condition_variable ended;
  bool busy = false;
  SoundDevice* device = nullptr;  // the one closing
};

Closing& Closer() {
  static Closing* closing = new Closing();  // kept to the end: sounds may outlive main
  return *closing;
}

void WaitForClose() {
  Closing& closing = Closer();
  std::unique_lock<std::mutex> held(closing.lock);
  if (!closing.busy) return;
  closing.device->CloseAwaited();
  closing.ended.wait(held, [&] { return !closing.busy; });
}

bool OpenDevice() {
  if (gOpen) return true;
  WaitForClose();
  if (!Device().Open()) return false;
  Device().SetChannels(gChannels);
  gOpen = true;
  ++gOpening;
  return true;
}

void CloseDevice() {
  if (!gOpen) return;
  Device().Halt(-1);
  gOpen = false;
  Closing& closing = Closer();
  SoundDevice* device = &Device();
  {
    std::lock_guard<std::mutex> held(closing.lock);
    closing.busy = true;
    closing.device = device;
  }
  auto close = [&closing, device] {
    device->Close();
    std::lock_guard<std::mutex> held(closing.lock);
    closing.busy = false;
    closing.ended.notify_all();
  };
  try {
    std::thread(close).detach();
  } catch (const std::system_error&) {
    close();  // no thread to be had: the window waits instead
  }
}

bool EnsureMixer() {
  if (gTried) return gAvailable && OpenDevice();
  gTried = true;
  if (!Device().Start()) return false;
  if (!OpenDevice()) {
    Device().Stop();
    return false;
  }
  gAvailable = true;
  return true;
}

// Even silence keeps the device's thread waking many times a second: the
// device is closed once every cue has played out, and opened again by the
// next cue.
void CloseWhenQuiet() {
  if (!gOpen) return;
  const int64_t wait = gQuietAt + kQuietAfterMicros - Clock::NowMicros();
  if (wait <= 0) {
    CloseDevice();
    return;
  }
  if (!gIdle) {
    gIdle = new Timer();  // kept to the end: sounds may outlive main
    gIdle->Action.Bind([] { CloseWhenQuiet(); });
  }
  gIdle->SetPeriod(static_cast<int>((wait + 999) / 1000));
  gIdle->SetMode(Timer::kModeSingle);
}

// Something used the device until `at`: it stays open until then and a
// moment longer.
void KeepOpenUntil(int64_t at) {
  gQuietAt = std::max(gQuietAt, at);
  CloseWhenQuiet();
}

[[maybe_unused]] const bool kReset = StateReset::Register([] {
  // A test starts like a program with nothing sounding yet.
  if (gIdle) gIdle->SetMode(Timer::kModeOff);
  CloseDevice();
  gQuietAt = 0;
});

}  // namespace

void UseSoundDeviceForTests(SoundDevice* device) {
  if (gIdle) gIdle->SetMode(Timer::kModeOff);
  CloseDevice();
  WaitForClose();
  gStandIn = device;
  // The next sound tries the device afresh.
  gTried = false;
  gAvailable = false;
  gQuietAt = 0;
}

bool Sound::DeviceAvailable() {
  if (!gTried && EnsureMixer()) KeepOpenUntil(Clock::NowMicros());
  return gAvailable;
}

bool Sound::DeviceRunning() {
  return gOpen;
}

std::shared_ptr<Sound> Sound::Open(const FolderItem& file) {
  if (!file.IsRegularFile()) return nullptr;
  std::shared_ptr<Sound> sound(new Sound());
  std::string path = file.Path().string();
  if (EnsureMixer()) {
    void* chunk = Device().Load(path);
    KeepOpenUntil(Clock::NowMicros());
    if (!chunk) return nullptr;
    sound->chunk_ = chunk;
    sound->channel_ = gChannels++;
    Device().SetChannels(gChannels);
  } else if (!Device().IsSound(path)) {
    // No device: still tell a sound from a file that is none.
    return nullptr;
  }
  return sound;
}

Sound::~Sound() {
  if (chunk_) {
    if (gOpen) Device().Halt(channel_);
    WaitForClose();
    Device().Free(chunk_);
  }
}

void Sound::Play() {
  ++playCount_;
  if (!chunk_ || !OpenDevice()) return;
  if (opening_ != gOpening) {
    // A channel of a device opened anew has the mixer's defaults.
    opening_ = gOpening;
    ApplyPan();
    ApplyVolume();
  }
  Device().Play(channel_, chunk_);
  KeepOpenUntil(Clock::NowMicros() + Device().LengthMicros(chunk_));
}

void Sound::Stop() {
  if (chunk_ && gOpen) Device().Halt(channel_);
}

bool Sound::IsPlaying() const {
  return chunk_ && gOpen && Device().Playing(channel_);
}

int Sound::MixerVolume() const {
  return chunk_ && gOpen ? Device().Volume(channel_) : -1;
}

void Sound::SetPan(int pan) {
  pan_ = std::clamp(pan, -100, 100);
  if (chunk_ && gOpen && opening_ == gOpening) ApplyPan();
}

void Sound::SetVolume(int volume) {
  volume_ = std::clamp(volume, 0, 100);
  if (chunk_ && gOpen && opening_ == gOpening) ApplyVolume();
}

void Sound::ApplyPan() {
  // Equal at the centre, the far side silent at either end.
  int right = (pan_ + 100) * 254 / 200;
  Device().SetPanning(channel_, static_cast<uint8_t>(254 - right), static_cast<uint8_t>(right));
}

void Sound::ApplyVolume() {
  Device().SetVolume(channel_, volume_ * SoundDevice::kFullVolume / 100);
}
