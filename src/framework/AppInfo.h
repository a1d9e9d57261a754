#pragma once

// Build constants of the application bundle, in one place.
namespace AppInfo {

inline constexpr const char* kName = "Fenwix";
// Names the preferences folder and file.
inline constexpr const char* kBundleIdentifier = "org.fenwix.Fenwix";
inline constexpr const char* kShortVersion = "1.0";
inline constexpr const char* kLongVersion = "Fenwix 1.0";
// Build number the update file's version is compared with.
inline constexpr int kSourceVersion = 12;
// The maker's web server; the update check and the links start here.
inline constexpr const char* kWebsite = "https://www.fenwix.org";
// Used until an update file names others.
inline constexpr const char* kDefaultUpdateCheckURL =
    "https://www.fenwix.org/fenwix/fenwix_update.txt";
inline constexpr const char* kDefaultHomepageURL = "https://www.fenwix.org/fenwix.html";

}  // namespace AppInfo
