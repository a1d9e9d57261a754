/*
 * Finds applications through freedesktop desktop entries and starts them. Folders lists the
 * applications folders in priority order. EntriesIn gives each folder's entries by desktop-file
 * id, and ReadEntry and Unescape read the [Desktop Entry] keys. Load keeps an entry only if it is
 * an Application, is not hidden, has a TryExec that exists, and has an Exec line that SplitExec
 * can turn into words. FindById and FindByName search the folders in that order, and Launch starts
 * the command detached. Tests can replace the folders and the launcher, and the StateReset
 * registration clears both.
 */
#include "platform/ApplicationLookup.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include "framework/FolderItem.h"
#include "framework/StateReset.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> gFoldersOverride;
ApplicationLookup::Launcher gLauncher;
[[maybe_unused]] const bool kReset = StateReset::Register([] {
  gFoldersOverride.clear();
  gLauncher = nullptr;
});

// Desktop entries are small; anything bigger is not one.
constexpr std::streamsize kMaxEntryBytes = 256 * 1024;
// Entries are listed down to depth 6 below the folder; a directory found at that depth is listed
// but not entered.
constexpr int kMaxFolderDepth = 6;

// Trims spaces, tabs and carriage returns, so files with CRLF line endings read like LF ones. An
// all-blank line gives an empty string.
std::string Trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return {};
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

// The escapes of a desktop-entry string value.
std::string Unescape(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    // A backslash at the very end is kept as it is. An unknown escape keeps both characters, while
    // a\sb becomes "a b".
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    char next = value[++i];
    switch (next) {
      case 's':
        out += ' ';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case '\\':
        out += '\\';
        break;
      default:
        out += '\\';
        out += next;
    }
  }
  return out;
}

// The keys of the [Desktop Entry] group; other groups (actions) are not ours.
std::map<std::string, std::string> ReadEntry(const fs::path& file) {
  std::map<std::string, std::string> keys;
  std::ifstream in(file, std::ios::binary);
  if (!in) return keys;
  // Reads one byte past the limit. If that byte arrives, the file is larger than kMaxEntryBytes
  // and yields no keys at all.
  std::string text(kMaxEntryBytes + 1, '\0');
  in.read(text.data(), kMaxEntryBytes + 1);
  if (in.gcount() > kMaxEntryBytes) return keys;
  text.resize(static_cast<size_t>(in.gcount()));

  bool inMainGroup = false;
  size_t pos = 0;
  // The <= reads the last line even without a trailing newline. A file ending in a newline leaves
  // one final empty line, which is skipped.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      // Every bracketed line switches groups, so keys count only until the next header. A later
      // [Desktop Entry] header turns reading back on.
      inMainGroup = line == "[Desktop Entry]";
      continue;
    }
    if (!inMainGroup) continue;
    size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    // Keys are kept exactly as written, so a localised key such as Name[de] stays apart from Name.
    std::string key = Trim(line.substr(0, equals));
    // The first of a repeated key counts.
    keys.emplace(key, Trim(line.substr(equals + 1)));
  }
  return keys;
}

// Compares the raw, unescaped value, so only the exact text true counts.
bool IsTrue(const std::map<std::string, std::string>& keys, const std::string& key) {
  auto it = keys.find(key);
  return it != keys.end() && it->second == "true";
}

std::string Get(const std::map<std::string, std::string>& keys, const std::string& key) {
  auto it = keys.find(key);
  return it == keys.end() ? std::string() : Unescape(it->second);
}

bool ProgramExists(const std::string& program) {
  if (program.empty()) return false;
  // A relative path with a folder in it would depend on where we run.
  if (program.find('/') != std::string::npos && program[0] != '/') return false;
  return !QStandardPaths::findExecutable(QString::fromStdString(program)).isEmpty();
}

// The entry as an application we could start, or none.
std::optional<DesktopApplication> Load(const std::string& id, const fs::path& file) {
  auto keys = ReadEntry(file);
  // The entry is dropped for a missing or other Type, Hidden=true, a TryExec that cannot be found,
  // or an Exec that does not split.
  if (Get(keys, "Type") != "Application" || IsTrue(keys, "Hidden")) return std::nullopt;
  std::string tryExec = Get(keys, "TryExec");
  if (!tryExec.empty() && !ProgramExists(tryExec)) return std::nullopt;
  auto command = ApplicationLookup::SplitExec(Get(keys, "Exec"));
  if (!command) return std::nullopt;
  DesktopApplication app;
  app.id = id;
  app.name = Get(keys, "Name");
  app.file = file;
  app.command = std::move(*command);
  app.workingFolder = Get(keys, "Path");
  return app;
}

// Every desktop file of one applications/ folder by its id, the file id
// being its path below the folder with "/" turned into "-".
std::vector<std::pair<std::string, fs::path>> EntriesIn(const fs::path& folder) {
  std::vector<std::pair<std::string, fs::path>> entries;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return entries;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  // Any error ends the walk quietly and keeps what was found so far. Folders that deny permission
  // are skipped.
  for (fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
    if (it.depth() >= kMaxFolderDepth) it.disable_recursion_pending();
    const fs::path& path = it->path();
    if (path.extension() != ".desktop" || !it->is_regular_file(ec)) continue;
    // For example, kde/org.x.desktop below the folder gets the id kde-org.x.desktop.
    std::string id = path.lexically_relative(folder).generic_string();
    std::replace(id.begin(), id.end(), '/', '-');
    entries.emplace_back(id, path);
  }
  // Sorting by id makes the search order independent of directory order. Equal ids within one
  // folder follow their paths.
  std::sort(entries.begin(), entries.end());
  return entries;
}

}  // namespace

bool DesktopApplication::Exists() const {
  return !command.empty() && ProgramExists(command.front());
}

std::vector<fs::path> ApplicationLookup::Folders() {
  if (!gFoldersOverride.empty()) return gFoldersOverride;
  // The user's own applications folder comes first. Each absolute XDG_DATA_DIRS entry follows,
  // with applications appended and the path normalised. When the variable is unset or empty, the
  // default gives /usr/local/share/applications and /usr/share/applications. A duplicate keeps its
  // first place, so /usr/share and /usr/share/ count once.
  std::vector<fs::path> folders{SpecialFolder::ApplicationData().Path() / "applications"};
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  std::string list = dirs && *dirs ? dirs : "/usr/local/share/:/usr/share/";
  size_t pos = 0;
  while (pos <= list.size()) {
    size_t end = list.find(':', pos);
    if (end == std::string::npos) end = list.size();
    std::string dir = list.substr(pos, end - pos);
    pos = end + 1;
    // Relative entries are invalid and ignored.
    if (dir.empty() || dir[0] != '/') continue;
    fs::path folder = (fs::path(dir) / "applications").lexically_normal();
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(folder);
    }
  }
  return folders;
}

void ApplicationLookup::SetFoldersForTests(std::vector<fs::path> folders) {
  gFoldersOverride = std::move(folders);
}

std::optional<DesktopApplication> ApplicationLookup::FindById(const std::string& desktopId) {
  std::string id = desktopId;
  // An id containing a slash cannot be a file id. "foo" becomes foo.desktop, while "foo.desktop"
  // stays as it is.
  if (id.empty() || id.find('/') != std::string::npos) return std::nullopt;
  if (id.size() < 8 || id.compare(id.size() - 8, 8, ".desktop") != 0) id += ".desktop";
  for (const fs::path& folder : Folders()) {
    for (const auto& [entryId, file] : EntriesIn(folder)) {
      // The first folder holding the id decides: if its entry does not load, the result is none,
      // and later folders are not tried.
      if (entryId == id) return Load(entryId, file);
    }
  }
  return std::nullopt;
}

std::optional<DesktopApplication> ApplicationLookup::FindByName(const std::string& name) {
  // Name is compared after unescaping, and locale variants are not consulted. The seen set lets
  // the first folder's entry of an id hide later ones, even when that entry fails to load or has
  // another name.
  if (name.empty()) return std::nullopt;
  std::set<std::string> seen;
  for (const fs::path& folder : Folders()) {
    for (const auto& [id, file] : EntriesIn(folder)) {
      // An earlier folder's entry of the same id stands in for this one.
      if (!seen.insert(id).second) continue;
      auto app = Load(id, file);
      if (app && app->name == name) return app;
    }
  }
  return std::nullopt;
}

// Splits on unquoted spaces and tabs. Quotes only group, and outside them a backslash is an
// ordinary character. For example, env "A B" %U gives env and A B: %U is dropped, and because it
// stood alone it leaves no word. A field code inside a word just vanishes, so foo%fbar gives
// foobar. An unknown code, a lone % at the end, an unclosed quote or an empty first word (from "")
// gives none.
std::optional<std::vector<std::string>> ApplicationLookup::SplitExec(const std::string& exec) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  size_t i = 0;
  while (i < exec.size()) {
    char c = exec[i];
    if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
      ++i;
    } else if (c == '"') {
      // Inside quotes a backslash keeps the next " ` $ or \ as it is.
      inWord = true;
      ++i;
      bool closed = false;
      while (i < exec.size()) {
        char q = exec[i];
        if (q == '"') {
          closed = true;
          ++i;
          break;
        }
        if (q == '\\' && i + 1 < exec.size() &&
            std::string_view("\"`$\\").find(exec[i + 1]) != std::string_view::npos) {
          word += exec[i + 1];
          i += 2;
          continue;
        }
        // "%%" is a literal "%" here as everywhere in the line.
        if (q == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
          word += '%';
          i += 2;
          continue;
        }
        word += q;
        ++i;
      }
      if (!closed) return std::nullopt;
    } else if (c == '%') {
      if (i + 1 == exec.size()) return std::nullopt;
      char code = exec[i + 1];
      if (code == '%') {
        word += '%';
        inWord = true;
      } else if (std::string_view("fFuUdDnNickvm").find(code) == std::string_view::npos) {
        return std::nullopt;
      }
      // A word that was only a field code leaves no word behind.
      i += 2;
    } else {
      word += c;
      inWord = true;
      ++i;
    }
  }
  if (inWord) words.push_back(std::move(word));
  if (words.empty() || words.front().empty()) return std::nullopt;
  return words;
}

bool ApplicationLookup::Launch(const DesktopApplication& application) {
  // The first word is the program and the rest become its arguments. A test launcher, when set,
  // takes the place of QProcess.
  if (application.command.empty()) return false;
  std::vector<std::string> arguments(application.command.begin() + 1, application.command.end());
  if (gLauncher) return gLauncher(application.Program(), arguments);
  QStringList list;
  for (const std::string& argument : arguments) list << QString::fromStdString(argument);
  // startDetached reports whether the process started, not how it ends. An empty working folder
  // keeps the caller's own.
  return QProcess::startDetached(QString::fromStdString(application.Program()), list,
                                 QString::fromStdString(application.workingFolder));
}

void ApplicationLookup::SetLauncherForTests(Launcher launcher) {
  gLauncher = std::move(launcher);
}
