/*
 * Gives the game's homepage: the stored update-file address when IsWebAddress accepts it, else the
 * built-in default.
 */
#include "storage/Homepage.h"

#include "framework/AppInfo.h"
#include "framework/ShowURL.h"
#include "storage/PreferenceVariables.h"

std::string Globals::GetHomepage() {
  const std::string& stored = PreferenceVariables::sSoftwareUpdateHomepageURL;
  return IsWebAddress(stored) ? stored : AppInfo::kDefaultHomepageURL;
}
