#pragma once

#include <string>

#include "board/EventManager.h"

// How often the sound of a cue has played so far (-1: no such cue).
inline int CuePlays(const std::string& code) {
  EventManager::LoadSounds();
  for (size_t i = 0; i < EventManager::CodeLookup.size(); ++i) {
    if (EventManager::CodeLookup[i] == code) {
      return EventManager::EventSound[i] ? EventManager::EventSound[i]->PlayCount() : -1;
    }
  }
  return -1;
}
