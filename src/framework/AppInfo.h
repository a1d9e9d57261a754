#pragma once

// The build's version (the project version); a file compiled outside the
// build gets a placeholder that no release carries.
#ifndef FENWIX_VERSION
#define FENWIX_VERSION "0.0"
#endif

// The program's name, as a literal so that texts can be joined to it here.
#define FENWIX_NAME "Fenwix"

// Build constants of the application bundle, in one place.
namespace AppInfo {

inline constexpr const char* kName = FENWIX_NAME;
// Names the preferences folder and file.
inline constexpr const char* kBundleIdentifier = "org.fenwix." FENWIX_NAME;
// The version the player sees, and the one the preferences file records.
inline constexpr const char* kShortVersion = FENWIX_VERSION;
inline constexpr const char* kLongVersion = FENWIX_NAME " " FENWIX_VERSION;
// Build number the update file's version is compared with.
inline constexpr int kSourceVersion = 12;
// The maker's web server; used until an update file names others.
inline constexpr const char* kDefaultUpdateCheckURL =
    "https://www.fenwix.org/fenwix/fenwix_update.txt";
inline constexpr const char* kDefaultHomepageURL = "https://www.fenwix.org/fenwix.html";
// The maker's feedback and product pages, and the share page; the shared
// address follows the share page's "?u=" percent-encoded.
inline constexpr const char* kFeedbackURL = "https://www.fenwix.org/contact.html?s=" FENWIX_NAME;
inline constexpr const char* kProductPageURL = "https://www.fenwix.org/" FENWIX_NAME "/";
inline constexpr const char* kShareURL = "https://www.facebook.com/sharer.php?u=";

}  // namespace AppInfo
