// Every committed fuzz input, run through the fuzz targets' own checks in
// the ordinary test build, so each one stays a regression case.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../../fuzz/checks/HighscoreCheck.h"
#include "../../fuzz/checks/KeyListBinaryCheck.h"
#include "../../fuzz/checks/KeyListTextCheck.h"
#include "../../fuzz/checks/PreferencesReadCheck.h"
#include "../../fuzz/checks/WindowBoundsCheck.h"

namespace {

namespace fs = std::filesystem;

void RunCorpus(const std::string& target, int (*check)(const uint8_t*, size_t)) {
  fs::path folder = fs::path(__FILE__).parent_path() / "../../fuzz/corpus" / target;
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

}  // namespace

TEST(FuzzCorpus, KeyListBinary) {
  RunCorpus("keylist_binary_fuzz", fuzzcheck::KeyListBinary);
}
TEST(FuzzCorpus, KeyListText) {
  RunCorpus("keylist_text_fuzz", fuzzcheck::KeyListText);
}
TEST(FuzzCorpus, PreferencesRead) {
  RunCorpus("preferences_read_fuzz", fuzzcheck::PreferencesRead);
}
TEST(FuzzCorpus, HighscoreLoadStoreLoad) {
  RunCorpus("highscore_fuzz", fuzzcheck::HighscoreLoadStoreLoad);
}
TEST(FuzzCorpus, WindowBoundsText) {
  RunCorpus("window_bounds_fuzz", fuzzcheck::WindowBoundsText);
  SetScreensForTests({});
}
