#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// An installed application, as its desktop entry describes it.
struct DesktopApplication {
  std::string id;    // "nm-connection-editor.desktop"
  std::string name;  // the entry's Name
  std::filesystem::path file;
  // The Exec line split into its words, field codes removed: the program
  // first, then its arguments.
  std::vector<std::string> command;
  std::string workingFolder;  // the entry's Path, may be empty

  const std::string& Program() const { return command.front(); }
  // Whether the program can be found: an absolute path that can be run,
  // or a name on the PATH.
  bool Exists() const;
};

// Finds applications by their desktop entries in the applications/ folders
// of the XDG data folders, and starts them without a shell.
namespace ApplicationLookup {

// XDG_DATA_HOME first, then each of XDG_DATA_DIRS, each with applications/.
std::vector<std::filesystem::path> Folders();
// Tests look in folders of their own; an empty list returns to the
// environment's.
void SetFoldersForTests(std::vector<std::filesystem::path> folders);

// By desktop id ("org.example.App.desktop", the suffix may be left off).
// The first folder holding the id decides: an entry there that is hidden,
// not an application or cannot be run hides the id from later folders too.
std::optional<DesktopApplication> FindById(const std::string& desktopId);
// By the entry's Name, exactly; the first runnable match in folder order.
std::optional<DesktopApplication> FindByName(const std::string& name);

// An Exec value (already unescaped as a desktop-entry string) split into
// words by the desktop-entry quoting rules, field codes removed and "%%"
// kept as "%". None when the line is malformed (an open quote, an unknown
// field code) or names no program.
std::optional<std::vector<std::string>> SplitExec(const std::string& exec);

// Starts the application detached, as a program with arguments, never
// through a shell. False when it could not be started.
bool Launch(const DesktopApplication& application);
// Tests record launches instead; the hook's answer is Launch's. Null
// returns to starting processes.
using Launcher =
    std::function<bool(const std::string& program, const std::vector<std::string>& arguments)>;
void SetLauncherForTests(Launcher launcher);

}  // namespace ApplicationLookup
