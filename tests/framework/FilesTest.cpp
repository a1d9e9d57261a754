/*
 * Exercises the file layer under the test home: SpecialFolder paths taken from the XDG variables
 * or the user database, FolderItem listing and child names, and BinaryStream's atomic writes with
 * faults injected at each step. It also opens the bundled sounds and pictures. The FolderItem and
 * BinaryStream tests each work under their own name inside ApplicationData, so they never see each
 * other's files.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "framework/BinaryStream.h"
#include "framework/FolderItem.h"
#include "framework/Picture.h"
#include "framework/Sound.h"
#include "support/TestSupport.h"

namespace {

// Reads the whole file as raw bytes. A file that cannot be opened yields no bytes and so gives an
// empty string.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(SpecialFolder, FollowsXdgFoldersOfTheTestHome) {
  // The expected folders are named after the variables that the test main points inside TestHome.
  EXPECT_EQ(SpecialFolder::Preferences().Path(), TestHome() / "XDG_CONFIG_HOME");
  EXPECT_EQ(SpecialFolder::ApplicationData().Path(), TestHome() / "XDG_DATA_HOME");
}

// Without a usable HOME the folders come from the user database, never from
// a folder every user can write. The test main puts the variables back.
TEST(SpecialFolder, HomeComesFromTheUserDatabaseWhenTheVariableIsMissing) {
  // The account's home from the password database is the fallback that the rows expect.
  const passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  const std::filesystem::path account = user->pw_dir;
  // HOME and XDG_CONFIG_HOME are unset for nullopt and otherwise set, even to an empty string. The
  // rows show that an empty HOME and a relative XDG_CONFIG_HOME are both passed over in favour of
  // the account's home.
  struct Case {
    std::optional<const char*> home, config;
    std::filesystem::path want;
  };
  // clang-format off
  const Case cases[] = {
      {std::nullopt, std::nullopt, account / ".config"},
      {"", std::nullopt, account / ".config"},
      {"", "relative/config", account / ".config"},
      {"/srv/player", std::nullopt, "/srv/player/.config"},
      {std::nullopt, "/srv/config", "/srv/config"},
  };
  // clang-format on
  auto set = [](const char* name, std::optional<const char*> value) {
    if (value) {
      setenv(name, *value, 1);
    } else {
      unsetenv(name);
    }
  };
  for (const Case& c : cases) {
    set("HOME", c.home);
    set("XDG_CONFIG_HOME", c.config);
    // With XDG_DATA_HOME unset, ApplicationData falls back on the same home as the config folder.
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(SpecialFolder::Preferences().Path(), c.want) << c.home.value_or("(unset)");
    // This is checked only when XDG_CONFIG_HOME is unset, because then the parent of want is the
    // home. For example, /srv/player/.config gives /srv/player/.local/share.
    if (!c.config) {
      EXPECT_EQ(SpecialFolder::ApplicationData().Path(), c.want.parent_path() / ".local/share");
    }
  }
}

TEST(FolderItem, ListsInSortedOrderAndRefusesEscapes) {
  FolderItem dir = SpecialFolder::ApplicationData().Child("listing");
  ASSERT_TRUE(dir.CreateAsFolder());
  // Each ofstream is a temporary, so each one-byte file is closed at the end of its statement.
  for (const char* name : {"b.wav", "a.png", "C"}) std::ofstream(dir.Child(name).Path()) << "x";
  ASSERT_EQ(dir.Count(), 3);
  // Items are numbered from 1 and sorted by byte value, so the upper-case 'C' comes before the
  // lower-case names.
  EXPECT_EQ(dir.Item(1).Name(), "C");
  EXPECT_EQ(dir.Item(2).Name(), "a.png");
  EXPECT_EQ(dir.Item(3).Name(), "b.wav");
  // An index past the count gives an invalid item rather than failing.
  EXPECT_FALSE(dir.Item(4).IsValid());
  // Names that would reach outside the folder, either '..' or a name with a slash, give invalid
  // items.
  EXPECT_FALSE(dir.Child("..").IsValid());
  EXPECT_FALSE(dir.Child("x/y").IsValid());
}

TEST(BinaryStream, AFailedWriteKeepsTheOldFile) {
  FolderItem dir = SpecialFolder::ApplicationData().Child("atomic");
  ASSERT_TRUE(dir.CreateAsFolder());
  FolderItem file = dir.Child("prefs.bin");
  // The file is seeded so that each failing write below has old content to keep.
  ASSERT_TRUE(BinaryStream::WriteAtomically(file, "old"));
  for (const char* step : {"create", "write", "flush", "rename"}) {
    // The write fails at each named step in turn. The empty name clears the fault before the file
    // is read back.
    BinaryStream::SetWriteFaultForTests(step);
    EXPECT_FALSE(BinaryStream::WriteAtomically(file, "new")) << step;
    BinaryStream::SetWriteFaultForTests("");
    EXPECT_EQ(ReadFile(file.Path()), "old") << step;
  }
  // None of the failed writes left a temporary beside prefs.bin.
  EXPECT_EQ(dir.Count(), 1);  // no temporary files left behind
  // Contents are bytes, not C strings, so the embedded zero byte survives the round trip.
  ASSERT_TRUE(BinaryStream::WriteAtomically(file, std::string("n\0w", 3)));
  EXPECT_EQ(*BinaryStream::ReadAll(file, 100), std::string("n\0w", 3));
  // The second argument is a size bound, and the three-byte file is over a bound of two, so no
  // value comes back.
  EXPECT_FALSE(BinaryStream::ReadAll(file, 2));             // over the bound
  EXPECT_FALSE(BinaryStream::ReadAll(file.Parent(), 100));  // a folder
}

// A write killed half-way leaves its temporary file; the next write clears
// such leftovers of the same file and nothing else.
TEST(BinaryStream, WriteRemovesStaleTemporaryFilesOfTheSameFile) {
  FolderItem dir = SpecialFolder::ApplicationData().Child("stale");
  ASSERT_TRUE(dir.CreateAsFolder());
  // Going by the listing expected below, only prefs.tmp- followed by exactly six characters counts
  // as a leftover of prefs. The five-character suffix, the eight-character suffix and the file of
  // other all stay.
  for (const char* name : {"prefs.tmp-a1B2c3", "prefs.tmp-zzzzzz", "prefs.tmp-short",
                           "prefs.tmp-toolong1", "other.tmp-a1B2c3", "prefs"}) {
    std::ofstream(dir.Child(name).Path()) << "left";
  }
  ASSERT_TRUE(BinaryStream::WriteAtomically(dir.Child("prefs"), "new"));
  std::vector<std::string> left;
  for (const FolderItem& item : dir.Items()) left.push_back(item.Name());
  EXPECT_EQ(left, (std::vector<std::string>{"other.tmp-a1B2c3", "prefs", "prefs.tmp-short",
                                            "prefs.tmp-toolong1"}));
  EXPECT_EQ(ReadFile(dir.Child("prefs").Path()), "new");
}

// A rewrite keeps the mode the player gave the file; a new file gets the
// mode any new file gets.
TEST(BinaryStream, WriteKeepsTheFilesMode) {
  FolderItem file = SpecialFolder::ApplicationData().Child("moded");
  // Gives the permission bits, or -1 when the file does not exist.
  auto mode = [&] {
    struct stat st {};
    return ::stat(file.Path().c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
  };
  // A known umask makes a new file's mode predictable at 0644. The caller's umask is restored at
  // the end.
  mode_t mask = ::umask(022);
  ASSERT_TRUE(BinaryStream::WriteAtomically(file, "one"));
  EXPECT_EQ(mode(), 0644);
  // The mode set by each chmod between writes must survive the rewrite.
  for (int kept : {0640, 0600, 0664}) {
    ASSERT_EQ(::chmod(file.Path().c_str(), static_cast<mode_t>(kept)), 0);
    ASSERT_TRUE(BinaryStream::WriteAtomically(file, "again"));
    EXPECT_EQ(mode(), kept);
  }
  ::umask(mask);
}

TEST(Sound, BundleCuesOpenAndRestartOnTheirOwnChannel) {
  FolderItem res = ResourcesFolder();
  auto drop = Sound::Open(res.Child("SndDrop.wav"));
  auto over = Sound::Open(res.Child("GameOver.wav"));
  ASSERT_TRUE(drop);
  ASSERT_TRUE(over);
  EXPECT_FALSE(Sound::Open(res.Child("GrowHandle.png")));
  EXPECT_FALSE(Sound::Open(res.Child("missing.wav")));
  drop->SetPan(-75);
  drop->SetVolume(150);
  EXPECT_EQ(drop->Pan(), -75);
  // Volume was set to 150 and reads back as 100, while the pan keeps its -75.
  EXPECT_EQ(drop->Volume(), 100);
  drop->Play();
  over->Play();
  drop->Stop();
  drop->Play();
  // A Play after Stop counts as a second play.
  EXPECT_EQ(drop->PlayCount(), 2);
  // On a machine without an audio device the check that the sound is playing is waived.
  EXPECT_TRUE(over->IsPlaying() || !Sound::DeviceAvailable());
}

TEST(Picture, BundleArtLoadsAtBothScales) {
  auto p = Picture::Load((ResourcesFolder().Child("GrowHandle.png")).Path().string());
  auto p2 = Picture::Load((ResourcesFolder().Child("GrowHandleRetina.png")).Path().string());
  ASSERT_TRUE(p);
  ASSERT_TRUE(p2);
  EXPECT_EQ(p->Width(), 23);
  EXPECT_EQ(p->Height(), 17);
  // The retina art is twice the width of the plain art.
  EXPECT_EQ(p2->Width(), 46);
}
