/*
 * Tests picture lookup by name from the resources folder. Pictures are loaded once and kept, and a
 * miss is kept too. A scale of 2 or more picks the Retina variant and falls back to the plain
 * picture when no variant exists. OwnResources points the lookup at a scratch folder and clears
 * the cache on the way in and out.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "framework/FolderItem.h"
#include "framework/Picture.h"
#include "framework/ResourcePictures.h"
#include "support/TestSupport.h"

namespace {

// A resources folder of the test's own, given back afterwards.
struct OwnResources {
  std::filesystem::path folder = TestHome() / "OwnResources";
  OwnResources() {
    std::filesystem::create_directories(folder);
    SetResourcesFolderForTests(folder);
    // Clearing after switching folders keeps pictures cached from the previous folder from being
    // returned here.
    ResourcePictures::Forget();
  }
  ~OwnResources() {
    std::filesystem::remove_all(folder);
    SetResourcesFolderForTests(TestResources());
    // Drops pictures cached from the scratch folder so later tests load from the shared resources
    // again.
    ResourcePictures::Forget();
  }
  void Add(const std::string& name, int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString((folder / (name + ".png")).string())));
  }
};

}  // namespace

// Scales 0 and 1 get the plain picture; scales 2 and 3 get the Retina one, which is twice as wide
// and twice as high.
TEST(ResourcePictures, BundlePicturesAndTheirDoubleSizeVariants) {
  ResourcePictures::Forget();
  PicturePtr handle = ResourcePictures::Named("GrowHandle");
  PicturePtr retina = ResourcePictures::Named("GrowHandleRetina");
  ASSERT_TRUE(handle && retina);
  EXPECT_EQ(retina->Width(), 2 * handle->Width());
  EXPECT_EQ(retina->Height(), 2 * handle->Height());
  // clang-format off
  const struct { int scale; PicturePtr want; } cases[] = {
      {0, handle}, {1, handle}, {2, retina}, {3, retina},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(ResourcePictures::ForScale("GrowHandle", c.scale), c.want);
}

TEST(ResourcePictures, LoadedOnceAndKept) {
  OwnResources own;
  own.Add("Plain", 4, 3);
  PicturePtr first = ResourcePictures::Named("Plain");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Width(), 4);
  // With the file gone, an equal pointer can only come from the cache.
  std::filesystem::remove(own.folder / "Plain.png");
  EXPECT_EQ(ResourcePictures::Named("Plain"), first);
  // A miss is kept too: the bundle does not change while the program runs.
  EXPECT_EQ(ResourcePictures::Named("Later"), nullptr);
  own.Add("Later", 2, 2);
  EXPECT_EQ(ResourcePictures::Named("Later"), nullptr);
}

TEST(ResourcePictures, MissingVariantFallsBackAndBadNamesFindNothing) {
  OwnResources own;
  own.Add("Plain", 4, 3);
  std::filesystem::create_directories(own.folder / "Sub");
  own.Add("Sub/Inner", 1, 1);
  // There is no "PlainRetina" file, so scale 2 falls back to the plain picture.
  EXPECT_EQ(ResourcePictures::ForScale("Plain", 2), ResourcePictures::Named("Plain"));
  // Only files lying directly in the folder count. Subfolder paths, a ".." escape, a folder's name
  // and the empty name all miss.
  for (const char* name : {"", "Missing", "Sub/Inner", "../OwnResources/Plain", "Sub"}) {
    EXPECT_EQ(ResourcePictures::Named(name), nullptr) << name;
  }
}
