#pragma once

#include <filesystem>

// The temporary home folder the test program runs in (fresh per run).
std::filesystem::path TestHome();
// The built bundle's Resources folder.
std::filesystem::path TestResources();
