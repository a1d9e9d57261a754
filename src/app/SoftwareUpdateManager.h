#pragma once

#include <memory>

#include "app/VersionCheckTimer.h"
#include "app/VersionSocket.h"

// Asks the maker's server whether a newer version exists: automatically a
// moment after start-up at most once a week, and whenever the player asks
// (which within an hour of the last check only says no update is needed).
// A check the player asked for reports every outcome; an automatic one
// shows only the offer of a new version.
namespace SoftwareUpdateManager {

inline constexpr double kAutomaticInterval = 604800;  // seconds: a week
inline constexpr double kMenuInterval = 3600;         // seconds: an hour

// Arms the start-up delay once; a second call while it runs does nothing.
void TimedCheck();
// A check now; withFeedback when the player asked for it.
void CheckNow(bool withFeedback);

// The one socket (made when a request is due, dropped when its answer or
// error has been handled) and the start-up timer (dropped when it fires).
extern std::unique_ptr<VersionSocket> sock;
extern std::unique_ptr<VersionCheckTimer> tmr;

}  // namespace SoftwareUpdateManager
