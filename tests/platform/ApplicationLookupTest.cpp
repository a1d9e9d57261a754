/*
 * Tests desktop-entry lookup: how Exec lines are split into words, how entries are found by id and
 * by name across a user folder and a system folder, launching without a shell, whether a command's
 * program exists, and the folder list built from the environment. The fixture points lookup at two
 * fresh folders and replaces the launcher through test hooks in SetUp, so no real program starts;
 * TearDown clears both hooks. Each fixture test writes its own .desktop files before it looks
 * anything up, and lookups read whatever the folders hold at that moment.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ApplicationLookup.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Two applications/ folders standing in for the user's data folder and
// the system's, filled by each test.
class ApplicationLookupTest : public ::testing::Test {
 protected:
  // The root is named after the running test so tests never share files, and remove_all first
  // clears anything a previous run left behind.
  void SetUp() override {
    root = TestHome() /
           ("apps-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root);
    user = root / "user/applications";
    system = root / "system/applications";
    fs::create_directories(user);
    fs::create_directories(system);
    // The user folder is listed before the system folder; the "tool" rows below expect the user's
    // copy to win, so this order matters.
    ApplicationLookup::SetFoldersForTests({user, system});
    // The fake launcher records the program followed by its arguments in one flat list and reports
    // success, which is what the launch test compares against.
    ApplicationLookup::SetLauncherForTests(
        [this](const std::string& program, const std::vector<std::string>& arguments) {
          launched.push_back(program);
          launched.insert(launched.end(), arguments.begin(), arguments.end());
          return true;
        });
  }
  // Clearing both hooks matters for tests that run without the fixture, such as the folder-order
  // test, which expects the folders taken from the environment.
  void TearDown() override {
    ApplicationLookup::SetFoldersForTests({});
    ApplicationLookup::SetLauncherForTests(nullptr);
    fs::remove_all(root);
  }

  // Missing parents are created, which the entry written under the kde4 subfolder needs.
  static void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  // Builds the smallest entry that counts as an application; extra must end in its own newline
  // because it follows the Exec line directly.
  static std::string Entry(const std::string& name, const std::string& exec,
                           const std::string& extra = "") {
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\n" + extra;
  }

  fs::path root, user, system;
  std::vector<std::string> launched;
};

using Words = std::vector<std::string>;

}  // namespace

// Field codes that stand alone as a word (%U, %f, %c, %i, %k) vanish, %f inside a word leaves the
// rest of the word ("--file="), and %% becomes %. Quoted words keep their spaces and undo the
// backslash escapes. Shell signs such as ; | > $() and backticks stay plain words. An unclosed
// quote, an unknown code, a lone %, or nothing left to run makes the line invalid.
TEST(ApplicationLookupExec, SplitsByTheQuotingRulesAndRemovesFieldCodes) {
  struct Row {
    const char* exec;
    bool valid;
    Words words;
  };
  // clang-format off
  const Row rows[] = {
      {"nm-connection-editor",                      true,  {"nm-connection-editor"}},
      {"gnome-control-center  network",             true,  {"gnome-control-center", "network"}},
      {"viewer %U",                                 true,  {"viewer"}},
      {"viewer %f --name %c %i %k %%done",          true,  {"viewer", "--name", "%done"}},
      {"viewer --file=%f",                          true,  {"viewer", "--file="}},
      {"\"/opt/My App/run\" \"two words\" x",       true,  {"/opt/My App/run", "two words", "x"}},
      {"run \"say \\\"hi\\\" \\$HOME \\`x\\` \\\\\"", true, {"run", "say \"hi\" $HOME `x` \\"}},
      {"run \"\" end",                              true,  {"run", "", "end"}},
      {"run \"100%% sure\" 5%%",                     true,  {"run", "100% sure", "5%"}},
      {"run \"%%%%\"",                               true,  {"run", "%%"}},
      {"run a\"b c\"d",                             true,  {"run", "ab cd"}},
      {"run ; rm -rf ~ | cat > /tmp/x",             true,  {"run", ";", "rm", "-rf", "~", "|", "cat", ">", "/tmp/x"}},
      {"run $(id) `id`",                            true,  {"run", "$(id)", "`id`"}},
      {"run \"open quote",                          false, {}},
      {"run %z",                                    false, {}},
      {"run %",                                     false, {}},
      {"%f",                                        false, {}},
      {"",                                          false, {}},
      {"   ",                                       false, {}},
  };
  // clang-format on
  for (const Row& row : rows) {
    // Names the failing Exec line in the output.
    SCOPED_TRACE(row.exec);
    auto words = ApplicationLookup::SplitExec(row.exec);
    // An empty optional marks an invalid line; the words are compared only when splitting
    // succeeded.
    EXPECT_EQ(words.has_value(), row.valid);
    if (words) {
      EXPECT_EQ(*words, row.words);
    }
  }
}

TEST_F(ApplicationLookupTest, FindsEntriesByIdAndByName) {
  Write(system / "nm-connection-editor.desktop",
        Entry("Advanced Network Configuration", "nm-connection-editor"));
  // An entry in a subfolder gets the folder name joined with a dash as its id
  // ("kde4-net.desktop"), so the rows below can't find it as plain "net.desktop".
  Write(system / "kde4/net.desktop", Entry("Network", "systemsettings kcm_networkmanagement %i"));
  // This exercises a comment line, spaces around "=", a localized name, \s as an escaped space
  // before a field code, a Path key, and an action group whose own Exec and Name must not replace
  // the main group's.
  Write(system / "viewer.desktop",
        "# comment\n[Desktop Entry]\nType = Application\nName=Viewer\nName[de]=Betrachter\n"
        "Exec=\"/opt/the viewer/bin/view\" --open\\s%F\nPath=/opt\n"
        "[Desktop Action New]\nExec=other\nName=Viewer\n");
  Write(system / "tool.desktop", Entry("Tool", "tool --system"));
  // Same id in both folders: the user folder is searched first, so "tool --user" wins.
  Write(user / "tool.desktop", Entry("Tool", "tool --user"));
  // NoDisplay alone does not stop a lookup; the rows expect "panel" to be found.
  Write(system / "panel.desktop", Entry("Panel", "panel", "NoDisplay=true\n"));
  // Hidden in the user copy hides the system copy of the same id as well, so "gone" is not found
  // at all.
  Write(user / "gone.desktop", Entry("Gone", "gone", "Hidden=true\n"));
  Write(system / "gone.desktop", Entry("Gone", "gone --system"));
  // Link and Directory entries are not applications, and the Directory one is rejected even though
  // it has an Exec line.
  Write(system / "link.desktop",
        "[Desktop Entry]\nType=Link\nName=Link\nURL=https://example.org\n");
  Write(system / "dir.desktop", "[Desktop Entry]\nType=Directory\nName=Dir\nExec=dir\n");
  Write(system / "noexec.desktop", "[Desktop Entry]\nType=Application\nName=NoExec\n");
  // An entry whose Exec line fails to split is treated as missing.
  Write(system / "badexec.desktop", Entry("Bad", "bad \"quote"));
  // A TryExec that does not exist hides the entry; the one naming /bin/sh lets it through.
  Write(system / "tryexec.desktop", Entry("Try", "try", "TryExec=/nonexistent/fenwix-try\n"));
  Write(system / "tryok.desktop", Entry("TryOk", "tryok", "TryExec=/bin/sh\n"));
  // A file without the .desktop suffix is never an entry, even with valid contents.
  Write(system / "notes.txt", Entry("Notes", "notes"));

  struct Row {
    const char* id;    // looked up by id when set
    const char* name;  // else by name
    Words command;     // empty: not found
  };
  // clang-format off
  const Row rows[] = {
      {"nm-connection-editor.desktop", nullptr, {"nm-connection-editor"}},
      {"nm-connection-editor",         nullptr, {"nm-connection-editor"}},
      {"kde4-net.desktop",             nullptr, {"systemsettings", "kcm_networkmanagement"}},
      {"net.desktop",                  nullptr, {}},
      {"viewer",                       nullptr, {"/opt/the viewer/bin/view", "--open"}},
      {"tool",                         nullptr, {"tool", "--user"}},
      {"panel",                        nullptr, {"panel"}},
      {"gone",                         nullptr, {}},
      {"link",                         nullptr, {}},
      {"dir",                          nullptr, {}},
      {"noexec",                       nullptr, {}},
      {"badexec",                      nullptr, {}},
      {"tryexec",                      nullptr, {}},
      {"tryok",                        nullptr, {"tryok"}},
      {"notes.txt",                    nullptr, {}},
      {"missing.desktop",              nullptr, {}},
      {"../system/applications/tool",  nullptr, {}},
      {"",                             nullptr, {}},
      {nullptr, "Advanced Network Configuration", {"nm-connection-editor"}},
      {nullptr, "Viewer",              {"/opt/the viewer/bin/view", "--open"}},
      {nullptr, "viewer",              {}},
      {nullptr, "Betrachter",          {}},
      {nullptr, "Tool",                {"tool", "--user"}},
      {nullptr, "Panel",               {"panel"}},
      {nullptr, "Gone",                {}},
      {nullptr, "Link",                {}},
      {nullptr, "Nobody",              {}},
      {nullptr, "",                    {}},
  };
  // clang-format on
  for (const Row& row : rows) {
    // The trace shows whichever of id or name the row uses.
    SCOPED_TRACE(row.id ? row.id : row.name);
    auto app =
        row.id ? ApplicationLookup::FindById(row.id) : ApplicationLookup::FindByName(row.name);
    // The command column doubles as the expected result: an empty command means the lookup must
    // fail. Ids with "../" and the empty string are rejected, and name lookups only match the
    // unlocalized Name, with its case exact.
    EXPECT_EQ(app.has_value(), !row.command.empty());
    if (app) {
      EXPECT_EQ(app->command, row.command);
    }
  }
  // Besides the command, the found entry carries the id with its suffix, the main group's Name,
  // the Path key as workingFolder, and the full path of the file it came from.
  auto viewer = ApplicationLookup::FindById("viewer.desktop");
  ASSERT_TRUE(viewer);
  EXPECT_EQ(viewer->id, "viewer.desktop");
  EXPECT_EQ(viewer->name, "Viewer");
  EXPECT_EQ(viewer->workingFolder, "/opt");
  EXPECT_EQ(viewer->file, system / "viewer.desktop");
}

// The quoted program keeps its space, "a b" stays one argument, and %u is dropped before
// launching.
TEST_F(ApplicationLookupTest, LaunchesProgramAndArgumentsWithoutAShell) {
  Write(system / "net.desktop", Entry("Net", "\"/usr/bin/net tool\" --page \"a b\" ';' %u"));
  auto app = ApplicationLookup::FindById("net");
  ASSERT_TRUE(app);
  EXPECT_TRUE(ApplicationLookup::Launch(*app));
  // Single quotes mean nothing to the desktop entry, and no shell sees them.
  EXPECT_EQ(launched, (Words{"/usr/bin/net tool", "--page", "a b", "';'"}));
}

// A program without a slash is searched for; one with a slash must name an existing file that is
// not a folder. The relative "bin/sh" and the folder "/etc" both count as absent.
TEST_F(ApplicationLookupTest, ExistsWhenTheProgramCanBeFound) {
  struct Row {
    const char* exec;
    bool exists;
  };
  // clang-format off
  const Row rows[] = {
      {"sh -c true",                   true},
      {"/bin/sh",                      true},
      {"fenwix-no-such-program-here",  false},
      {"/nonexistent/fenwix-program",  false},
      {"bin/sh",                       false},
      {"/etc",                         false},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.exec);
    // Each row rewrites the same probe entry and looks it up again, so every lookup sees that
    // row's Exec line.
    Write(system / "probe.desktop", Entry("Probe", row.exec));
    auto app = ApplicationLookup::FindById("probe");
    ASSERT_TRUE(app);
    EXPECT_EQ(app->Exists(), row.exists);
  }
}

// Built-in traces the list below: "/opt/share" is kept, "relative/share" and the empty entry are
// dropped, "/usr/share/" loses its trailing slash, and "/opt/share/" repeats the first entry, so
// the data home plus two folders gives three.
TEST(ApplicationLookupFolders, DataHomeFirstThenDataDirsSkippingRelativeOnes) {
  std::string saved = std::getenv("XDG_DATA_DIRS") ? std::getenv("XDG_DATA_DIRS") : "";
  bool hadValue = std::getenv("XDG_DATA_DIRS") != nullptr;
  setenv("XDG_DATA_DIRS", "/opt/share:relative/share::/usr/share/:/opt/share/", 1);
  auto folders = ApplicationLookup::Folders();
  ASSERT_EQ(folders.size(), 3u);
  // The data home is compared with XDG_DATA_HOME exactly as the environment holds it during the
  // test.
  EXPECT_EQ(folders[0], fs::path(std::getenv("XDG_DATA_HOME")) / "applications");
  EXPECT_EQ(folders[1], fs::path("/opt/share/applications"));
  EXPECT_EQ(folders[2], fs::path("/usr/share/applications"));
  // With XDG_DATA_DIRS unset the list falls back to /usr/local/share and then /usr/share, after
  // the data home.
  unsetenv("XDG_DATA_DIRS");
  folders = ApplicationLookup::Folders();
  EXPECT_EQ(folders.back(), fs::path("/usr/share/applications"));
  EXPECT_EQ(folders[1], fs::path("/usr/local/share/applications"));
  // The saved value is put back only if one existed; otherwise the variable stays unset, as it
  // was.
  if (hadValue) setenv("XDG_DATA_DIRS", saved.c_str(), 1);
}
