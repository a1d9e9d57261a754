#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/Dialogs.h"

// Runs every committed input of a fuzz program through that program's own
// check, so each one stays a regression case in the ordinary test build.
inline void RunFuzzCorpus(const std::string& target, int (*check)(const uint8_t*, size_t)) {
  namespace fs = std::filesystem;
  fs::path folder = fs::path(FENWIX_FUZZ_CORPUS) / target;
  std::vector<fs::path> inputs;
  for (const auto& entry : fs::directory_iterator(folder)) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  ASSERT_FALSE(inputs.empty()) << folder;
  for (const auto& input : inputs) {
    std::ifstream in(input, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    // Named first: a failed check stops the whole program.
    std::fprintf(stderr, "corpus input %s\n", input.c_str());
    check(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  SetMessageHookForTests(nullptr);
}
