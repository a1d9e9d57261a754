#pragma once

// The build's version (the project version); a file compiled outside the
// build gets a placeholder that no release carries.
#ifndef FENWIX_VERSION
#define FENWIX_VERSION "0.0"
#endif

// Build constants of the application bundle, in one place.
namespace AppInfo {

inline constexpr const char* kName = "Fenwix";
// Names the preferences folder and file.
inline constexpr const char* kBundleIdentifier = "org.fenwix.Fenwix";
// The version the player sees, and the one the preferences file records.
inline constexpr const char* kShortVersion = FENWIX_VERSION;
inline constexpr const char* kLongVersion = "Fenwix " FENWIX_VERSION;
// Build number the update file's version is compared with.
inline constexpr int kSourceVersion = 12;
// The maker's web server; the update check and the links start here.
inline constexpr const char* kWebsite = "https://www.fenwix.org";
// Used until an update file names others.
inline constexpr const char* kDefaultUpdateCheckURL =
    "https://www.fenwix.org/fenwix/fenwix_update.txt";
inline constexpr const char* kDefaultHomepageURL = "https://www.fenwix.org/fenwix.html";

}  // namespace AppInfo
