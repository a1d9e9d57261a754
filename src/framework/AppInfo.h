#pragma once

// Build constants of the application bundle, in one place.
namespace AppInfo {

inline constexpr const char* kName = "Fenwix";
// Names the preferences folder and file.
inline constexpr const char* kBundleIdentifier = "org.fenwix.Fenwix";
inline constexpr const char* kShortVersion = "1.0";
inline constexpr const char* kLongVersion = "Fenwix 1.0";
// The maker's web server; the update check and the links start here.
inline constexpr const char* kWebsite = "http://www.fenwix.org";

}  // namespace AppInfo
