// Textures from pixels, files and memory, and the PNG writer, without a GPU.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace dm {
namespace {

// Each test gets an empty log history and a scratch folder named after the process. The clearing
// matters because the tests search the log for a warning, and one left by an earlier test would
// satisfy the search.
class TextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearHistory();
    dir = std::filesystem::temp_directory_path() / ("dm_texture_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    Log::SetEcho(true);
  }
  std::filesystem::path dir;
};

TEST_F(TextureTest, PngWrittenThenReadFromFileAndFromMemoryKeepsEveryPixel) {
  PixelImage img;
  img.width = 3;
  img.height = 2;
  // The half-transparent white pixel shows whether alpha stays straight: premultiplied, its 255s
  // would come back as 128. The last pixel covers full transparency.
  img.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,  // top row: red green blue
              10, 20, 30, 255, 255, 255, 255, 128, 0, 0, 0, 0};  // bottom row, with alpha
  // The folder "sub" does not exist yet, so SavePng must create it.
  const auto file = dir / "sub" / "shot.png";
  ASSERT_TRUE(SavePng(img, file));

  TexturePtr fromFile = Texture::LoadFromFile(file);
  ASSERT_TRUE(fromFile);
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  TexturePtr fromMemory = Texture::LoadFromMemory(bytes.data(), bytes.size(), "download");
  ASSERT_TRUE(fromMemory);
  for (const TexturePtr& t : {fromFile, fromMemory}) {
    ASSERT_EQ(t->width(), 3);
    ASSERT_EQ(t->height(), 2);
    EXPECT_EQ(t->pixels(), img.rgba) << "rows top first, straight alpha";
  }
}

TEST_F(TextureTest, ARenderTargetHoldsNoCpuPixelsAndItsPixelAccessIsHarmless) {
  TexturePtr target = Texture::CreateRenderTarget(256, 128);
  EXPECT_TRUE(target->pixels().empty());
  // There is no CPU buffer to write into, so the white is dropped and the read below returns
  // Clear.
  target->SetPixel(3, 4, Color::White());
  EXPECT_EQ(target->GetPixel(3, 4), Color::Clear());
  // Resizing must change the size without allocating CPU pixels.
  target->Resize(512, 512);
  EXPECT_EQ(target->width(), 512);
  EXPECT_TRUE(target->pixels().empty());
  // An ordinary picture of the same size still has every pixel.
  TexturePtr picture = Texture::Create(256, 128);
  EXPECT_EQ(picture->pixels().size(), 256u * 128u * 4u);
}

TEST_F(TextureTest, BadInputFallsBackWithAWarningAndNoCrash) {
  EXPECT_EQ(Texture::LoadFromFile(dir / "missing.png"), nullptr);
  EXPECT_TRUE(Log::Contains("missing.png"));
  const char junk[] = "<html>not a picture</html>";
  // The last argument names the data in the warning, since bytes in memory have no path to report.
  EXPECT_EQ(Texture::LoadFromMemory(junk, sizeof junk, "promo picture"), nullptr);
  EXPECT_TRUE(Log::Contains("promo picture"));
  EXPECT_EQ(Texture::LoadFromMemory(nullptr, 0), nullptr);

  // A 4x4 RGBA picture needs 64 bytes and gets 10. Unlike the failed loads above, this returns a
  // usable 1x1 texture, not null.
  TexturePtr wrongSize = Texture::FromPixels(4, 4, std::vector<std::uint8_t>(10));
  ASSERT_TRUE(wrongSize);
  EXPECT_EQ(wrongSize->width(), 1);
  EXPECT_EQ(wrongSize->GetPixel(0, 0), (Color{1, 0, 1, 1})) << "magenta shows the fault on screen";

  TexturePtr keep = Texture::Create(2, 2);
  keep->Fill(Color::Green());
  // The version must stay put when a load fails, just as the pixels do.
  const unsigned version = keep->version();
  EXPECT_FALSE(keep->LoadImage(junk, sizeof junk));
  EXPECT_EQ(keep->version(), version);
  EXPECT_EQ(keep->GetPixel(1, 1), Color::Green()) << "a failed reload keeps the old picture";

  // An image without pixels is refused before a file appears on disk.
  EXPECT_FALSE(SavePng(PixelImage{}, dir / "empty.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "empty.png"));
}

TEST_F(TextureTest, PixelAccessClipsAndCoverageTexturesKeepOneByte) {
  TexturePtr t = Texture::Create(4, 2, Texture::Format::Alpha8);
  EXPECT_EQ(t->pixels().size(), 8u);
  t->SetPixel(3, 1, {1, 1, 1, 0.5f});
  t->SetPixel(9, 9, Color::White());  // ignored
  // Pixel (3, 1) in a texture 4 wide is byte 1 * 4 + 3 = 7, and an alpha of 0.5 is 127.5, rounded
  // to 128.
  EXPECT_EQ(t->pixels()[7], 128);
  EXPECT_NEAR(t->GetPixel(3, 1).a, 128 / 255.0f, 1e-6f);
  EXPECT_EQ(t->GetPixel(-1, 0), Color::Clear());
  // Each side is brought into range on its own: 100000 drops to 8192 and 0 rises to 1.
  TexturePtr huge = Texture::Create(100000, 0);
  EXPECT_EQ(huge->width(), 8192);
  EXPECT_EQ(huge->height(), 1);
}

}  // namespace
}  // namespace dm
