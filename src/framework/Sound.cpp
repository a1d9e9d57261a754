#include "framework/Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace {

bool gTried = false;
bool gOpen = false;
int gChannels = 0;

bool EnsureMixer() {
  if (gTried) return gOpen;
  gTried = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(0);
  gOpen = true;
  return true;
}

}  // namespace

bool Sound::DeviceAvailable() {
  return EnsureMixer();
}

std::shared_ptr<Sound> Sound::Open(const FolderItem& file) {
  if (!file.IsRegularFile()) return nullptr;
  std::shared_ptr<Sound> sound(new Sound());
  std::string path = file.Path().string();
  if (EnsureMixer()) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return nullptr;
    sound->chunk_ = chunk;
    sound->channel_ = gChannels++;
    Mix_AllocateChannels(gChannels);
    Mix_Volume(sound->channel_, MIX_MAX_VOLUME);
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
    Mix_HaltChannel(channel_);
    Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
  }
}

void Sound::Play() {
  ++playCount_;
  if (!chunk_) return;
  Mix_PlayChannel(channel_, static_cast<Mix_Chunk*>(chunk_), 0);
}

void Sound::Stop() {
  if (chunk_) Mix_HaltChannel(channel_);
}

bool Sound::IsPlaying() const {
  return chunk_ && Mix_Playing(channel_) != 0;
}

void Sound::SetPan(int pan) {
  pan_ = std::clamp(pan, -100, 100);
  if (!chunk_) return;
  // Equal at the centre, the far side silent at either end.
  int right = (pan_ + 100) * 254 / 200;
  Mix_SetPanning(channel_, static_cast<Uint8>(254 - right), static_cast<Uint8>(right));
}

void Sound::SetVolume(int volume) {
  volume_ = std::clamp(volume, 0, 100);
  if (chunk_) Mix_Volume(channel_, volume_ * MIX_MAX_VOLUME / 100);
}
