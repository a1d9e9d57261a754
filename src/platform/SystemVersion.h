#pragma once

#include <cstdint>

// The system version the game's older-system paths are chosen by, coded in
// hexadecimal digits as 1, 0, minor, update (0x1070 is 10.7.0). The desktop
// always offers its own full screen, so the default is a version with
// native full screen; tests set another to run the older paths.
namespace SystemVersion {

inline constexpr int32_t kFirstWithNativeFullScreen = 0x1070;
inline constexpr int32_t kDefault = 0x1090;

// 0 stands for a system that could not tell its version.
int32_t Current();
// A negative value returns to the default.
void SetForTests(int32_t version);

}  // namespace SystemVersion
