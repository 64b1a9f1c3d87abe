/*
 * Writes small images into a temporary folder and reads them back, checking that the extension
 * picks the format and which failures raise errors. Each test gets an empty folder, which is
 * removed afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "src/graphics/BmpStreams.h"
#include "src/graphics/ImageFiles.h"
#include "tests/graphics/FixtureBytes.h"

namespace {

class ImageFiles : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folders.
    Folder = std::filesystem::temp_directory_path() / ("imagefiles-" + std::to_string(getpid()));
    std::filesystem::create_directories(Folder);
  }
  void TearDown() override { std::filesystem::remove_all(Folder); }

  static TDecodedImage SmallImage() {
    TDecodedImage image;
    SizeImage(image, 3, 2, 0xFF204060);
    // Index 4 is row 1, column 1 of the three-wide image. One odd pixel off the first row shows up
    // swapped rows or columns.
    image.Pixels[4] = 0xFFA0C0E0;
    image.BitCount = 24;
    return image;
  }

  std::filesystem::path Folder;
};

TEST_F(ImageFiles, SaveAndLoadByExtensionWhateverItsCase) {
  const TDecodedImage image = SmallImage();
  for (const char* name : {"a.bmp", "b.BMP", "c.png", "d.Png", "e.dib"}) {
    SCOPED_TRACE(name);
    SaveImageFile(Folder / name, image, 0);
    const std::optional<TDecodedImage> loaded = LoadImageFile(Folder / name, true);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Pixels, image.Pixels);
  }
}

TEST_F(ImageFiles, SavesAPngOnlyForThePngExtension) {
  SaveImageFile(Folder / "a.png", SmallImage(), 0);
  SaveImageFile(Folder / "b.tga", SmallImage(), 0);
  std::ifstream png(Folder / "a.png", std::ios::binary);
  std::ifstream other(Folder / "b.tga", std::ios::binary);
  // A PNG file begins with the byte 0x89, a bitmap with the letters BM.
  EXPECT_EQ(png.get(), 0x89);
  EXPECT_EQ(other.get(), 'B');
  EXPECT_EQ(other.get(), 'M');
}

TEST_F(ImageFiles, LoadsATgaFile) {
  TFixtureBytes tga;
  // An 18-byte header of type 2, uncompressed true colour, for one pixel of 24 bits. The pixel is
  // stored blue first, so 1, 2, 3 loads as 0xFF030201.
  tga.U8({0, 0, 2}).U16(0).U16(0).U8({0}).U16(0).U16(0).U16(1).U16(1).U8({24, 0}).U8({1, 2, 3});
  std::ofstream(Folder / "a.tga", std::ios::binary)
      .write(reinterpret_cast<const char*>(tga.Bytes.data()), static_cast<std::streamsize>(tga.Bytes.size()));
  const std::optional<TDecodedImage> loaded = LoadImageFile(Folder / "a.tga", true);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Pixels, std::vector<uint32_t>{0xFF030201});
}

TEST_F(ImageFiles, AnEmptyBitmapFileLoadsNothing) {
  std::ofstream(Folder / "empty.bmp").close();
  EXPECT_FALSE(LoadImageFile(Folder / "empty.bmp", true));
}

TEST_F(ImageFiles, UnknownExtensionAndMissingFileRaiseErrors) {
  SaveImageFile(Folder / "a.bmp", SmallImage(), 0);
  // The content is a valid bitmap, so only the extension can cause the error.
  std::filesystem::copy_file(Folder / "a.bmp", Folder / "a.gif");
  EXPECT_THROW(LoadImageFile(Folder / "a.gif", true), EInvalidDIB);
  EXPECT_THROW(LoadImageFile(Folder / "missing.bmp", true), EImageFileError);
  EXPECT_THROW(SaveImageFile(Folder / "no-such-folder" / "a.bmp", SmallImage(), 0), EImageFileError);
}

}  // namespace
