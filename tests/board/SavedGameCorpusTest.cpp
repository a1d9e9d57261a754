// The saved-game fuzz program's committed inputs, run through its own check.

#include "../../fuzz/checks/SavedGameCheck.h"
#include "support/FuzzCorpus.h"

TEST(FuzzCorpus, SavedGameLoad) {
  RunFuzzCorpus("savedgame_fuzz", fuzzcheck::SavedGameLoad);
}
