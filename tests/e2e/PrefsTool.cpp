// The end-to-end tests' hand on the preferences file, through the program's
// own storage code, in the home the environment names:
//   seen   the first start is over (no about page at the next one)
//   game   seen, and an interrupted game kept for the next start
//   show   prints the game kept in the file and the full-screen setting
//   remove deletes the file
// It never shows a window: damaged input is reported on standard error and
// ends it with status 1.

#include <stdio.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "framework/Application.h"
#include "framework/BinaryStream.h"
#include "framework/Dialogs.h"
#include "storage/EasyPreferenceManager.h"
#include "storage/KeyList.h"
#include "storage/PreferenceVariables.h"

namespace {

namespace PV = PreferenceVariables;

// A 20 x 20 board with two nearly full rows at the bottom, a bar falling at
// the top and a corner next; level 3, score 1234, 25 lines, 2 minutes.
std::string SavedGame() {
  std::string cells(400, '\0');
  for (int r = 18; r < 20; ++r) {
    for (int c = 0; c < 19; ++c)
      cells[static_cast<size_t>(r * 20 + c)] = static_cast<char>(1 + (c + r) % 6);
  }
  KeyList list;
  list.BinaryFormat = true;
  list.OptimizeBinaryLengthData = true;
  list.AddItem("lv", int32_t{3});
  list.AddItem("sc", int32_t{1234});
  list.AddItem("tm", int32_t{7200});
  list.AddItem("ln", int32_t{25});
  list.AddItem("rtr", true);
  list.AddItem("rt", false);
  list.AddItem("cm", false);
  list.AddItem("bd", cells);
  list.AddItem("np", std::string("\x01\x01\x01\x01\x01\x00", 6));
  list.AddItem("npt", int32_t{2});
  list.AddItem("cp", std::string("\x00\x02\x01\x01\x01", 5));
  list.AddItem("cpt", int32_t{1});
  list.AddItem("px", int32_t{9});
  list.AddItem("py", int32_t{2});
  list.AddItem("fw", int32_t{20});
  list.AddItem("fh", int32_t{20});
  return list.GetData();
}

// Reports damage on standard error; false then.
bool Damaged(const char* what) {
  fprintf(stderr, "fenwix_prefs: %s is damaged\n", what);
  return false;
}

// The file must read whole, as a keyed list of its own form.
bool FileReads() {
  FolderItem file = EasyPreferenceManager::GetPrefFile(false);
  if (!file.Exists()) return true;
  std::optional<std::string> bytes =
      BinaryStream::ReadAll(file, EasyPreferenceManager::kMaxFileBytes);
  if (!bytes) return Damaged("the preferences file");
  KeyList list;
  list.AddData(*bytes);
  return list.AllInputParsed() || Damaged("the preferences file");
}

bool Show() {
  // No game kept reads as the setting's bracketed default.
  if (PV::GameState.empty() || PV::GameState[0] == '[') {
    printf("no game (%s)\n", PV::GameState.c_str());
  } else {
    KeyList list;
    list.BinaryFormat = true;
    list.OptimizeBinaryLengthData = true;
    list.AddData(PV::GameState);
    if (!list.AllInputParsed()) return Damaged("the kept game");
    printf("game level=%s score=%s lines=%s\n", list.GetItem("lv").c_str(),
           list.GetItem("sc").c_str(), list.GetItem("ln").c_str());
  }
  printf("fullscreen=%s\n", PV::Fullscreen ? "true" : "false");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command != "seen" && command != "game" && command != "show" && command != "remove") {
    fprintf(stderr, "usage: %s seen|game|show|remove\n", argv[0]);
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  Application app(argc, argv);
  // A tool shows no window: what the storage code would say in a message
  // box (a damaged file, a failed write) goes to standard error, and the
  // tool fails.
  bool failed = false;
  SetUnansweredDialogHookForTests([&failed, argv](const std::string& text) {
    fprintf(stderr, "%s: %s\n", argv[0], text.c_str());
    failed = true;
  });
  if (command == "remove") return EasyPreferenceManager::GetPrefFile(false).Delete() ? 0 : 1;
  if (!FileReads() || failed) return 1;
  EasyPreferenceManager::PreferencesRead();
  if (failed) return 1;
  if (command == "show") return Show() && !failed ? 0 : 1;
  PV::bShowRulesAtStartup = false;
  if (command == "game") PV::GameState = SavedGame();
  EasyPreferenceManager::PreferencesWrite();
  return failed ? 1 : 0;
}
