/*
 * Opens the first network-settings tool found among three desktop entries, tried in order, and
 * tells the user when none exists.
 */
#include "app/NetworkDiagnostics.h"

#include "framework/Dialogs.h"
#include "platform/ApplicationLookup.h"

void Globals::LaunchNetworkDiagnostics() {
  // GNOME's network panel, KDE's network settings, NetworkManager's editor.
  for (const char* id : {"gnome-network-panel.desktop", "kcm_networkmanagement.desktop",
                         "nm-connection-editor.desktop"}) {
    auto app = ApplicationLookup::FindById(id);
    if (app && app->Exists()) {
      ApplicationLookup::Launch(*app);
      return;
    }
  }
  // Reached only when none of the entries exists.
  MsgBox("Sorry, couldn't locate Network Diagnostics.");
}
