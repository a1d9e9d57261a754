/*
 * Runs one update request and reports what came of it. DoCheck takes the stored check address or
 * the built-in one, stops while a request is running or the machine has no network, and otherwise
 * sends the request; Event_Error or Event_PageReceived then ends it. Each of those clears the
 * in-progress flag and drops the socket before any dialog, and a good answer also stores the check
 * time, the next addresses and the version seen.
 */
#include "app/VersionSocket.h"

#include "app/NetworkDiagnostics.h"
#include "app/SoftwareUpdateManager.h"
#include "app/UpdateFile.h"
#include "framework/AppInfo.h"
#include "framework/Date.h"
#include "framework/Dialogs.h"
#include "framework/MessageDialog.h"
#include "framework/ShowURL.h"
#include "framework/SystemNetwork.h"
#include "storage/Homepage.h"
#include "storage/PreferenceVariables.h"

namespace PV = PreferenceVariables;

namespace {

// Drops the socket, which may be the caller: the caller touches nothing of
// itself afterwards. Dialogs come after, so none runs with a socket alive.
void DropSocket() {
  SoftwareUpdateManager::sock.reset();
}

void ShowFailure(const std::string& explanation) {
  Beep();
  MessageDialog dialog;
  dialog.Message = "Sorry, an error occurred during the update check.";
  dialog.Explanation = explanation;
  dialog.ShowModal();
}

// Update opens the stored homepage, Ignore All Updates turns off the start-up check preference,
// and any other button changes nothing.
void OfferNewVersion(const std::string& displayVersion) {
  MessageDialog dialog;
  dialog.Message = std::string(AppInfo::kName) + " " + displayVersion +
                   " is available for download. Would you like to visit the homepage to get "
                   "this new version?";
  dialog.Explanation = std::string("You have ") + AppInfo::kLongVersion;
  dialog.ActionButton.Caption = "Update";
  dialog.CancelButton.Caption = "Ignore";
  dialog.CancelButton.Visible = true;
  dialog.AlternateActionButton.Caption = "Ignore All Updates";
  dialog.AlternateActionButton.Visible = true;
  MessageDialogButton* pressed = dialog.ShowModal();
  if (pressed == &dialog.ActionButton) {
    ShowURL(Globals::GetHomepage());
  } else if (pressed == &dialog.AlternateActionButton) {
    PV::bSoftwareUpdateCheckOnStartup = false;
  }
}

void SayNoUpdateIsNeeded() {
  MessageDialog dialog;
  dialog.Message = "No update is needed. You have the latest version of Fenwix.";
  dialog.ActionButton.Caption = "Thank You";
  dialog.ShowModal();
}

std::string HostOf(const std::string& address) {
  size_t start = address.find("://");
  if (start == std::string::npos) return {};
  start += 3;
  size_t end = address.find('/', start);
  return address.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

VersionSocket::VersionSocket() {
  SetTimeout(kTimeoutSeconds);
  PageReceived.Bind([this](const std::string& url, int32_t httpStatus,
                           const InternetHeaders& headers, const std::string& content) {
    Event_PageReceived(url, httpStatus, headers, content);
  });
  Error.Bind([this](int32_t code) { Event_Error(code); });
}

void VersionSocket::DoCheck(bool withFeedback) {
  const std::string& stored = PV::sSoftwareUpdateCheckURL;
  // An empty or rejected stored address falls back to the built-in one, so a file without a url
  // still leaves the next check working.
  std::string address = IsWebAddress(stored) ? stored : AppInfo::kDefaultUpdateCheckURL;
  if (bInProgress) {
    if (withFeedback) {
      Beep();
      MsgBox("An update check is already in progress.");
    }
    return;
  }
  // An automatic check that finds no network returns silently and stores no time, so a later start
  // tries again.
  if (!CanConnectTo(HostOf(address))) {
    if (!withFeedback) return;
    MessageDialog dialog;
    dialog.Message = "An error occurred. Couldn't locate update server.";
    dialog.ActionButton.Caption = "Aww Shucks";
    dialog.AlternateActionButton.Caption = "Check Connection";
    dialog.AlternateActionButton.Visible = true;
    if (dialog.ShowModal() == &dialog.AlternateActionButton) Globals::LaunchNetworkDiagnostics();
    return;
  }
  // The moment of sending, not of the answer's arrival, is what CheckNow's intervals later count
  // from.
  requestStarted_ = Date().TotalSeconds();
  bWithFeedback = withFeedback;
  bInProgress = true;
  Get(address);
}

bool VersionSocket::CanConnectTo(const std::string& /*host*/) {
  if (!SystemNetwork::IsConnected()) return false;
  std::string local = SystemNetwork::LocalAddress();
  return !local.empty() && local != "0.0.0.0";
}

std::string VersionSocket::ErrorExplanation(int32_t code) {
  switch (code) {
    case 100:
      return "(Socket Error: Couldn't Open Network Driver)";
    case 102:
      return "(Socket Error: Lost Connection)";
    case 103:
      return "(Socket Error: Couldn't Resolve Domain Name)";
    case 108:
      return "(Socket Error: Out of Memory Error)";
    case kErrorTimeout:
      return "Socket waited " + std::to_string(kTimeoutSeconds) +
             " seconds and got no response from server.";
    default:
      // Any other code shows its number, so 105 reads "(Socket Error: 105)".
      return "(Socket Error: " + std::to_string(code) + ")";
  }
}

void VersionSocket::Event_Error(int32_t code) {
  bInProgress = false;
  // Read before the drop: ShowFailure runs only after this socket is gone.
  bool feedback = bWithFeedback;
  DropSocket();
  if (feedback) ShowFailure(ErrorExplanation(code));
}

void VersionSocket::Event_PageReceived(const std::string& /*url*/, int32_t httpStatus,
                                       const InternetHeaders& /*headers*/,
                                       const std::string& content) {
  bInProgress = false;
  bool feedback = bWithFeedback;
  // A server's error page is not an update file: it changes nothing and
  // does not count as a check.
  if (httpStatus < 200 || httpStatus > 299) {
    DropSocket();
    if (feedback) ShowFailure("(Server Error: HTTP status " + std::to_string(httpStatus) + ")");
    return;
  }
  UpdateFile file = UpdateFile::Read(content);
  PV::dLastUpdateCheck = requestStarted_;
  // Overwritten by each good answer, even with empty values, which send the next check to the
  // built-in address.
  PV::sSoftwareUpdateCheckURL = file.url;
  PV::sSoftwareUpdateHomepageURL = file.productUrl;
  // A newer build is offered once on its own, and again on every check the player asks for: with
  // stored "130" and an sv of "130" newer than this build, an automatic check stays silent while
  // an asked one shows the offer.
  bool offer = file.IsNewer() && (file.sv != PV::sSoftwareUpdateCheckLastVersion || feedback);
  PV::sSoftwareUpdateCheckLastVersion = file.sv;
  DropSocket();
  if (offer) {
    OfferNewVersion(file.dv);
  } else if (feedback) {
    SayNoUpdateIsNeeded();
  }
}
