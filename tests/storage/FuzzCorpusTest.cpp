// Every committed fuzz input, run through the fuzz targets' own checks in
// the ordinary test build, so each one stays a regression case.

#include "../../fuzz/checks/HighscoreCheck.h"
#include "../../fuzz/checks/KeyListBinaryCheck.h"
#include "../../fuzz/checks/KeyListTextCheck.h"
#include "../../fuzz/checks/PreferencesReadCheck.h"
#include "../../fuzz/checks/WindowBoundsCheck.h"
#include "support/FuzzCorpus.h"

TEST(FuzzCorpus, KeyListBinary) {
  RunFuzzCorpus("keylist_binary_fuzz", fuzzcheck::KeyListBinary);
}
TEST(FuzzCorpus, KeyListText) {
  RunFuzzCorpus("keylist_text_fuzz", fuzzcheck::KeyListText);
}
TEST(FuzzCorpus, PreferencesRead) {
  RunFuzzCorpus("preferences_read_fuzz", fuzzcheck::PreferencesRead);
}
TEST(FuzzCorpus, HighscoreLoadStoreLoad) {
  RunFuzzCorpus("highscore_fuzz", fuzzcheck::HighscoreLoadStoreLoad);
}
TEST(FuzzCorpus, WindowBoundsText) {
  RunFuzzCorpus("window_bounds_fuzz", fuzzcheck::WindowBoundsText);
  SetScreensForTests({});
}
