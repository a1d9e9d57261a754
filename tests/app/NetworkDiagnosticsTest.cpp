/*
 * Checks which network settings program the diagnostics command starts, using desktop entry files
 * written into a user folder and a system folder under the test home. The test replaces the folder
 * list, the program launcher and the message box with hooks that record what would have run or
 * been said. It clears all three hooks at the end. Each row starts again from empty folders, so no
 * entry carries over between rows.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/NetworkDiagnostics.h"
#include "framework/Dialogs.h"
#include "platform/ApplicationLookup.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// One entry file to write: which of the two folders it goes into, its file name, and its content.
struct EntryFile {
  const char* folder;  // "user" or "system"
  const char* id;
  const char* text;
};

// The entry file names the lookup searches for. The rows show it prefers the first, then the
// second, then the third.
constexpr const char* kGnome = "gnome-network-panel.desktop";
constexpr const char* kKde = "kcm_networkmanagement.desktop";
constexpr const char* kEditor = "nm-connection-editor.desktop";

// Each found program is "sh" (which every machine has) with the
// application's name as its argument, so the launch shows which one ran.
constexpr const char* kGnomeApp =
    "[Desktop Entry]\nType=Application\nName=Network\nExec=sh gnome %U\n";
constexpr const char* kKdeApp = "[Desktop Entry]\nType=Application\nName=Network\nExec=sh kde\n";
constexpr const char* kEditorApp =
    "[Desktop Entry]\nType=Application\nName=Advanced Network Configuration\nExec=sh editor\n";
constexpr const char* kHidden =
    "[Desktop Entry]\nType=Application\nName=N\nExec=sh hidden\nHidden=true\n";
constexpr const char* kNoDisplay =
    "[Desktop Entry]\nType=Application\nName=N\nExec=sh gnome-nodisplay\nNoDisplay=true\n";
constexpr const char* kMissingProgram =
    "[Desktop Entry]\nType=Application\nName=N\nExec=fenwix-no-such-settings-program\n";
constexpr const char* kLink = "[Desktop Entry]\nType=Link\nName=N\nURL=https://example.org\n";

}  // namespace

TEST(NetworkDiagnostics, StartsTheFirstNetworkSettingsFoundWithoutAShell) {
  struct Row {
    const char* what;
    std::vector<EntryFile> files;
    std::vector<std::string> launched;  // empty: the message instead
  };
  // clang-format off
  const Row rows[] = {
      {"none installed",          {},                                                                  {}},
      {"all three",               {{"system", kEditor, kEditorApp}, {"system", kKde, kKdeApp},
                                   {"system", kGnome, kGnomeApp}},                                     {"sh", "gnome"}},
      {"KDE and the editor",      {{"system", kEditor, kEditorApp}, {"system", kKde, kKdeApp}},         {"sh", "kde"}},
      {"the editor alone",        {{"user", kEditor, kEditorApp}},                                     {"sh", "editor"}},
      {"panel not shown in menus", {{"system", kGnome, kNoDisplay}},                                   {"sh", "gnome-nodisplay"}},
      {"panel hidden",            {{"system", kGnome, kHidden}, {"system", kEditor, kEditorApp}},      {"sh", "editor"}},
      {"user hides the panel",    {{"user", kGnome, kHidden}, {"system", kGnome, kGnomeApp}},          {}},
      {"panel's program missing", {{"system", kGnome, kMissingProgram}, {"system", kKde, kKdeApp}},    {"sh", "kde"}},
      {"not an application",      {{"system", kEditor, kLink}},                                        {}},
  };
  // clang-format on
  fs::path root = TestHome() / "diagnostics";
  std::vector<std::string> launched, messages;
  // Records the program and its arguments as one list instead of starting anything, and reports
  // the launch as a success.
  ApplicationLookup::SetLauncherForTests(
      [&](const std::string& program, const std::vector<std::string>& arguments) {
        launched.push_back(program);
        launched.insert(launched.end(), arguments.begin(), arguments.end());
        return true;
      });
  SetMessageHookForTests([&](const std::string& message) { messages.push_back(message); });
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    fs::remove_all(root);
    // Both folders exist even when a row writes nothing into one of them.
    for (const char* folder : {"user", "system"}) fs::create_directories(root / folder);
    for (const EntryFile& file : row.files)
      std::ofstream(root / file.folder / file.id) << file.text;
    // The user folder is listed first. In "user hides the panel", its hidden entry masks the
    // system entry of the same name, so nothing is launched.
    ApplicationLookup::SetFoldersForTests({root / "user", root / "system"});
    launched.clear();
    messages.clear();

    // Hidden entries are passed over, while NoDisplay ones are still started. An entry whose
    // program is not found, or whose type is not Application, is passed over too.
    Globals::LaunchNetworkDiagnostics();

    // For "all three", the entry line "sh gnome %U" arrives as "sh" then "gnome": the field code
    // is dropped and each word is a separate argument.
    EXPECT_EQ(launched, row.launched);
    if (row.launched.empty()) {
      EXPECT_EQ(messages, std::vector<std::string>{"Sorry, couldn't locate Network Diagnostics."});
    } else {
      EXPECT_TRUE(messages.empty());
    }
  }
  // The hooks are process-wide, so they are cleared for the tests that follow.
  ApplicationLookup::SetFoldersForTests({});
  ApplicationLookup::SetLauncherForTests(nullptr);
  SetMessageHookForTests(nullptr);
  fs::remove_all(root);
}
