// Screenshots: a requested frame is written as a PNG of the window's size.
#include "render_fixture.h"

#include <filesystem>
#include <unistd.h>

#include "engine/render/texture.h"

namespace dm::test {
namespace {

using Screenshot = GlRenderTest;

// The request only queues a picture, so the file is looked for after one more frame has been
// drawn. Three pixels then tell the layers apart: the centre hits the box, the corner the UI and
// the far side the background.
TEST_F(Screenshot, NextFrameIsWrittenAsAPngOfTheWindowsSize) {
  MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Bytes(0, 0, 255));
  // Unlit keeps the red free of lighting, so the pixel can be compared exactly.
  MakeBox({0, 0, 0}, {2, 2, 2}, Material::Create(Color::Red(), Material::Shading::Unlit));
  UiDrawList::Current().AddRect({0, 0, 40, 40}, Color::Green());
  // The process id keeps parallel runs apart. The folder is not created here, so the writer has to
  // make it.
  const auto file = std::filesystem::temp_directory_path() / ("dm_shot_" + std::to_string(::getpid())) / "frame.png";
  EXPECT_TRUE(renderer->RequestScreenshot(file));
  Frames(1);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(renderer->lastScreenshot(), file);

  TexturePtr png = Texture::LoadFromFile(file);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width(), kWidth);
  EXPECT_EQ(png->height(), kHeight);
  EXPECT_EQ(png->GetPixel(160, 120), Color::Red());
  EXPECT_EQ(png->GetPixel(10, 10), Color::Green()) << "the UI is in the picture, top-left at the top-left";
  EXPECT_EQ(png->GetPixel(300, 200), Color::Bytes(0, 0, 255));
  std::filesystem::remove_all(file.parent_path());
}

// The screenshot is read from the window in bands; every band must land the right way up
// and in its place, so the file matches the whole picture read at once, pixel for pixel.
TEST_F(Screenshot, TheFileHoldsExactlyThePictureTheWindowShows) {
  MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Bytes(10, 20, 30));
  MakeBox({-1.5f, 1, 0}, {1, 1, 1}, Material::Create(Color::Red(), Material::Shading::Unlit));
  MakeBox({1.5f, -1.2f, 0}, {1, 0.5f, 1}, Material::Create(Color::Yellow(), Material::Shading::Unlit));
  // Thin UI stripes across band edges and on the first and last rows.
  for (int y : {0, 15, 16, 17, 100, kHeight - 1}) UiDrawList::Current().AddRect({0, float(y), 50, 1}, Color::Green());
  const auto file = std::filesystem::temp_directory_path() / ("dm_shot_whole_" + std::to_string(::getpid())) / "f.png";
  ASSERT_TRUE(renderer->RequestScreenshot(file));
  const PixelImage window = Render();
  TexturePtr png = Texture::LoadFromFile(file);
  ASSERT_TRUE(png);
  ASSERT_EQ(png->width(), window.width);
  ASSERT_EQ(png->height(), window.height);
  int differing = 0;
  for (int y = 0; y < window.height; ++y) {
    for (int x = 0; x < window.width; ++x) {
      const std::uint32_t p = window.PixelRGBA(x, y);
      if (png->GetPixel(x, y) != Color::Bytes(p >> 24, (p >> 16) & 255, (p >> 8) & 255, p & 255)) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
  std::filesystem::remove_all(file.parent_path());
}

TEST_F(Screenshot, AnUnwritableFileIsReportedAndTheGameGoesOn) {
  // The request is accepted before the path is tried; the failure shows only in the log, once
  // frames have run.
  EXPECT_TRUE(renderer->RequestScreenshot("/proc/no/such/place.png"));
  Frames(2);
  EXPECT_TRUE(renderer->lastScreenshot().empty());
  EXPECT_TRUE(Log::Contains("not written"));
}

}  // namespace
}  // namespace dm::test
