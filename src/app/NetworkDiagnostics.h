#pragma once

namespace Globals {

// Starts the desktop's network settings, or tells the player that none
// could be found.
void LaunchNetworkDiagnostics();

}  // namespace Globals
