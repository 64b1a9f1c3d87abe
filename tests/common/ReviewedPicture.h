#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "src/graphics/DecodedImage.h"
#include "src/graphics/PngFiles.h"

namespace testcommon {

// Writes the picture as a PNG file `name` into the output folder, for review; answers where it went.
inline std::filesystem::path WritePicture(const TDecodedImage& picture, const std::filesystem::path& outputFolder,
                                          const std::string& name) {
  const std::filesystem::path output = outputFolder / name;
  std::filesystem::create_directories(outputFolder);
  const std::vector<uint8_t> png = WritePng(picture, 0);
  std::ofstream(output, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return output;
}

// Writes the picture for review, then holds it to the reviewed picture of that name in the data folder:
// every pixel's colour must be the same.
inline void ExpectReviewedPicture(const TDecodedImage& picture, const std::filesystem::path& outputFolder,
                                  const std::filesystem::path& dataFolder, const std::string& name) {
  const std::filesystem::path output = WritePicture(picture, outputFolder, name);
  std::ifstream file(dataFolder / name, std::ios::binary);
  const std::vector<uint8_t> referenceBytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(referenceBytes.empty()) << "no reference picture; review " << output;
  const TDecodedImage reference = ReadPng(referenceBytes, false);
  ASSERT_EQ(reference.Width, picture.Width) << output;
  ASSERT_EQ(reference.Height, picture.Height) << output;
  int differences = 0;
  for (size_t i = 0; i < picture.Pixels.size(); ++i)
    differences += ((reference.Pixels[i] ^ picture.Pixels[i]) & 0xFFFFFF) != 0;
  EXPECT_EQ(differences, 0) << "pixels differ from the reviewed picture; see " << output;
}

}  // namespace testcommon
