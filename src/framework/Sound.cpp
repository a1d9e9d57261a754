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

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kBytesPerSecond = kFrequency * kChannels * 2;  // 16-bit samples
// How long the device stays open after the last cue has ended. Cues of a
// game in play come closer together than this, so the device is opened and
// closed again only around a quiet spell (start screen, pause, game over),
// not between two moves.
constexpr int64_t kQuietAfterMicros = 5000000;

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
};

Closing& Closer() {
  static Closing* closing = new Closing();  // kept to the end: sounds may outlive main
  return *closing;
}

void WaitForClose() {
  Closing& closing = Closer();
  std::unique_lock<std::mutex> held(closing.lock);
  closing.ended.wait(held, [&] { return !closing.busy; });
}

// The mixer's format is fixed, so sounds loaded once play alike after the
// device has been closed and opened again.
bool OpenDevice() {
  if (gOpen) return true;
  WaitForClose();
  if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kChannels, 1024, nullptr, 0) != 0) {
    return false;
  }
  Mix_AllocateChannels(gChannels);
  gOpen = true;
  ++gOpening;
  return true;
}

void CloseDevice() {
  if (!gOpen) return;
  Mix_HaltChannel(-1);
  gOpen = false;
  Closing& closing = Closer();
  {
    std::lock_guard<std::mutex> held(closing.lock);
    closing.busy = true;
  }
  auto close = [&closing] {
    Mix_CloseAudio();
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
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (!OpenDevice()) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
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
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    KeepOpenUntil(Clock::NowMicros());
    if (!chunk) return nullptr;
    sound->chunk_ = chunk;
    sound->channel_ = gChannels++;
    Mix_AllocateChannels(gChannels);
  } else {
    // No device: still tell a sound from a file that is none.
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) return nullptr;
    SDL_FreeWAV(buffer);
  }
  return sound;
}

Sound::~Sound() {
  if (chunk_) {
    if (gOpen) Mix_HaltChannel(channel_);
    WaitForClose();
    Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
  }
}

void Sound::Play() {
  ++playCount_;
  if (!chunk_ || !OpenDevice()) return;
  auto* chunk = static_cast<Mix_Chunk*>(chunk_);
  if (opening_ != gOpening) {
    // A channel of a device opened anew has the mixer's defaults.
    opening_ = gOpening;
    ApplyPan();
    ApplyVolume();
  }
  Mix_PlayChannel(channel_, chunk, 0);
  const int64_t length = static_cast<int64_t>(chunk->alen) * 1000000 / kBytesPerSecond;
  KeepOpenUntil(Clock::NowMicros() + length);
}

void Sound::Stop() {
  if (chunk_ && gOpen) Mix_HaltChannel(channel_);
}

bool Sound::IsPlaying() const {
  return chunk_ && gOpen && Mix_Playing(channel_) != 0;
}

int Sound::MixerVolume() const {
  return chunk_ && gOpen ? Mix_Volume(channel_, -1) : -1;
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
  Mix_SetPanning(channel_, static_cast<Uint8>(254 - right), static_cast<Uint8>(right));
}

void Sound::ApplyVolume() {
  Mix_Volume(channel_, volume_ * MIX_MAX_VOLUME / 100);
}
