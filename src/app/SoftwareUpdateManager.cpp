#include "app/SoftwareUpdateManager.h"

#include "framework/Date.h"
#include "framework/Dialogs.h"
#include "framework/StateReset.h"
#include "storage/PreferenceVariables.h"

namespace SoftwareUpdateManager {

std::unique_ptr<VersionSocket> sock;
std::unique_ptr<VersionCheckTimer> tmr;

namespace {
[[maybe_unused]] const bool kReset = StateReset::Register([] {
  sock.reset();
  tmr.reset();
});
}  // namespace

void TimedCheck() {
  if (!tmr) tmr = std::make_unique<VersionCheckTimer>();
}

void CheckNow(bool withFeedback) {
  namespace PV = PreferenceVariables;
  double now = Date().TotalSeconds();
  double d = now - PV::dLastUpdateCheck;
  if (d < 0) {
    // A last check in the future (the clock was set back) is no answered
    // check to count from: it is forgotten, and this call counts as now.
    // Only a request that got an answer stores a time again.
    PV::dLastUpdateCheck = 0;
    d = 0;
  }
  if (withFeedback) {
    if (d >= kMenuInterval || d == 0) {
      if (!sock) sock = std::make_unique<VersionSocket>();
      sock->DoCheck(true);
    } else if (PV::bSoftwareUpdateCheckOnStartup) {
      MsgBox("No update needed. You will be notified when there is a new version.");
    } else {
      MsgBox("No update needed.");
    }
  } else if (d >= kAutomaticInterval) {
    if (!sock) sock = std::make_unique<VersionSocket>();
    sock->DoCheck(false);
  }
}

}  // namespace SoftwareUpdateManager
