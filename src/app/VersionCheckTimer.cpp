/*
 * Fires once, kDelayMs after it is made, runs the automatic update check and then drops itself
 * through the manager's tmr.
 */
#include "app/VersionCheckTimer.h"

#include "app/SoftwareUpdateManager.h"

VersionCheckTimer::VersionCheckTimer() {
  Action.Bind([this] { Event_Action(); });
  SetPeriod(kDelayMs);
  SetMode(kModeSingle);
}

void VersionCheckTimer::Event_Action() {
  SoftwareUpdateManager::CheckNow(false);
  // Destroys this timer: nothing may follow.
  SoftwareUpdateManager::tmr.reset();
}
