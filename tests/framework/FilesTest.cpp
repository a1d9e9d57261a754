#include <gtest/gtest.h>

#include <fstream>

#include "framework/BinaryStream.h"
#include "framework/FolderItem.h"
#include "framework/Picture.h"
#include "framework/Sound.h"
#include "support/TestSupport.h"

namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(SpecialFolder, FollowsXdgFoldersOfTheTestHome) {
  EXPECT_EQ(SpecialFolder::Preferences().Path(), TestHome() / "XDG_CONFIG_HOME");
  EXPECT_EQ(SpecialFolder::ApplicationData().Path(), TestHome() / "XDG_DATA_HOME");
}

TEST(FolderItem, ListsInSortedOrderAndRefusesEscapes) {
  FolderItem dir = SpecialFolder::ApplicationData().Child("listing");
  ASSERT_TRUE(dir.CreateAsFolder());
  for (const char* name : {"b.wav", "a.png", "C"}) std::ofstream(dir.Child(name).Path()) << "x";
  ASSERT_EQ(dir.Count(), 3);
  EXPECT_EQ(dir.Item(1).Name(), "C");
  EXPECT_EQ(dir.Item(2).Name(), "a.png");
  EXPECT_EQ(dir.Item(3).Name(), "b.wav");
  EXPECT_FALSE(dir.Item(4).IsValid());
  EXPECT_FALSE(dir.Child("..").IsValid());
  EXPECT_FALSE(dir.Child("x/y").IsValid());
}

TEST(BinaryStream, AFailedWriteKeepsTheOldFile) {
  FolderItem dir = SpecialFolder::ApplicationData().Child("atomic");
  ASSERT_TRUE(dir.CreateAsFolder());
  FolderItem file = dir.Child("prefs.bin");
  ASSERT_TRUE(BinaryStream::WriteAtomically(file, "old"));
  for (const char* step : {"create", "write", "flush", "rename"}) {
    BinaryStream::SetWriteFaultForTests(step);
    EXPECT_FALSE(BinaryStream::WriteAtomically(file, "new")) << step;
    BinaryStream::SetWriteFaultForTests("");
    EXPECT_EQ(ReadFile(file.Path()), "old") << step;
  }
  EXPECT_EQ(dir.Count(), 1);  // no temporary files left behind
  ASSERT_TRUE(BinaryStream::WriteAtomically(file, std::string("n\0w", 3)));
  EXPECT_EQ(*BinaryStream::ReadAll(file, 100), std::string("n\0w", 3));
  EXPECT_FALSE(BinaryStream::ReadAll(file, 2));  // over the bound
  EXPECT_FALSE(BinaryStream::ReadAll(file.Parent(), 100));  // a folder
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
  EXPECT_EQ(drop->Volume(), 100);
  drop->Play();
  over->Play();
  drop->Stop();
  drop->Play();
  EXPECT_EQ(drop->PlayCount(), 2);
  EXPECT_TRUE(over->IsPlaying() || !Sound::DeviceAvailable());
}

TEST(Picture, BundleArtLoadsAtBothScales) {
  auto p = Picture::Load((ResourcesFolder().Child("GrowHandle.png")).Path().string());
  auto p2 = Picture::Load((ResourcesFolder().Child("GrowHandleRetina.png")).Path().string());
  ASSERT_TRUE(p);
  ASSERT_TRUE(p2);
  EXPECT_EQ(p->Width(), 23);
  EXPECT_EQ(p->Height(), 17);
  EXPECT_EQ(p2->Width(), 46);
}
