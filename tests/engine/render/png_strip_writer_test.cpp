// Writing a PNG a band of rows at a time: whatever the band height, the file holds every
// row once, top-down; a write that fails leaves what was there before.
#include "engine/render/png_strip_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/render/texture.h"

namespace dm::detail {
namespace {

constexpr int kW = 13, kH = 37;  // odd sizes, so the last band is short

Color PatternAt(int x, int y) { return Color::Bytes(x * 19 % 256, y * 7 % 256, (x + y) * 11 % 256, 255 - y); }

PngRowSource Pattern(std::vector<int>* firstRows) {
  return [firstRows](int first, int rows, std::uint8_t* out) {
    firstRows->push_back(first);
    for (int r = 0; r < rows; ++r) {
      for (int x = 0; x < kW; ++x) {
        const Color c = PatternAt(x, first + r);
        std::uint8_t* p = out + (static_cast<size_t>(r) * kW + x) * 4;
        p[0] = static_cast<std::uint8_t>(c.r * 255 + 0.5f), p[1] = static_cast<std::uint8_t>(c.g * 255 + 0.5f);
        p[2] = static_cast<std::uint8_t>(c.b * 255 + 0.5f), p[3] = static_cast<std::uint8_t>(c.a * 255 + 0.5f);
      }
    }
  };
}

class PngStripWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("dm_png_strips_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(PngStripWriter, EveryBandHeightGivesTheSamePicture) {
  struct Case {
    int strip;
    std::vector<int> bands;  // the first row of each band asked for
  };
  const Case cases[] = {
      {1, {}},  // filled below: every row
      {16, {0, 16, 32}},
      {kH, {0}},
      {1000, {0}},  // more than the picture: one band of its height
  };
  for (Case c : cases) {
    if (c.strip == 1)
      for (int y = 0; y < kH; ++y) c.bands.push_back(y);
    SCOPED_TRACE(c.strip);
    const auto file = dir / ("p" + std::to_string(c.strip) + ".png");
    std::vector<int> asked;
    std::string why;
    ASSERT_TRUE(WritePngInStrips(file, kW, kH, c.strip, Pattern(&asked), &why)) << why;
    EXPECT_EQ(asked, c.bands);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
    TexturePtr png = Texture::LoadFromFile(file);
    ASSERT_TRUE(png);
    ASSERT_EQ(png->width(), kW);
    ASSERT_EQ(png->height(), kH);
    int differing = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) differing += png->GetPixel(x, y) != PatternAt(x, y);
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(PngStripWriter, AFailedWriteSaysWhyAndLeavesThePlaceAsItWas) {
  std::vector<int> asked;
  std::string why;
  // No folder to write in.
  EXPECT_FALSE(WritePngInStrips(dir / "missing" / "a.png", kW, kH, 8, Pattern(&asked), &why));
  EXPECT_NE(why.find("cannot be created"), std::string::npos) << why;
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));

  // The name is taken by a folder with something in it: the picture is made but cannot be
  // put there, and neither the folder nor a half-way file is left changed or behind.
  const auto taken = dir / "taken.png";
  std::filesystem::create_directories(taken);
  std::ofstream(taken / "keep.txt") << "kept";
  why.clear();
  EXPECT_FALSE(WritePngInStrips(taken, kW, kH, 8, Pattern(&asked), &why));
  EXPECT_NE(why.find("renamed"), std::string::npos) << why;
  EXPECT_TRUE(std::filesystem::is_directory(taken));
  EXPECT_TRUE(std::filesystem::exists(taken / "keep.txt"));
  EXPECT_FALSE(std::filesystem::exists(taken.string() + ".part"));

  // No picture at all.
  why.clear();
  EXPECT_FALSE(WritePngInStrips(dir / "empty.png", 0, kH, 8, Pattern(&asked), &why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "empty.png"));
}

}  // namespace
}  // namespace dm::detail
