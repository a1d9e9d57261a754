#include "app/SoftwareUpdateManager.h"

#include <algorithm>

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
  // A last check in the future (the clock was set back) counts as now. It
  // is not stored: only a request that got an answer is a check, so one
  // that fails here leaves no trace the next check could lean on.
  double d = std::max(now - PV::dLastUpdateCheck, 0.0);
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
