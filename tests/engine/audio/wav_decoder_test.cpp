// WAV files (through SDL's reader) and generated samples into clips; broken files are refused
// with a reason.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine_fixture.h"

namespace dm {
namespace {

void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  Put16(b, static_cast<std::uint16_t>(v));
  Put16(b, static_cast<std::uint16_t>(v >> 16));
}
void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// A RIFF WAVE with a "fmt " chunk and a "data" chunk holding PAYLOAD.
std::vector<std::uint8_t> Wav(std::uint16_t format, int channels, int rate, int bits,
                              const std::vector<std::uint8_t>& payload, bool listChunkFirst = false) {
  std::vector<std::uint8_t> b;
  PutTag(b, "RIFF");
  Put32(b, 0);  // patched below
  PutTag(b, "WAVE");
  if (listChunkFirst) {  // an odd-sized chunk the reader must skip, padding included
    PutTag(b, "LIST");
    Put32(b, 3);
    b.insert(b.end(), {1, 2, 3, 0});
  }
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, format);
  Put16(b, static_cast<std::uint16_t>(channels));
  Put32(b, static_cast<std::uint32_t>(rate));
  Put32(b, static_cast<std::uint32_t>(rate * channels * bits / 8));
  Put16(b, static_cast<std::uint16_t>(channels * bits / 8));
  Put16(b, static_cast<std::uint16_t>(bits));
  PutTag(b, "data");
  Put32(b, static_cast<std::uint32_t>(payload.size()));
  b.insert(b.end(), payload.begin(), payload.end());
  std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8);
  std::memcpy(b.data() + 4, &riff, 4);
  return b;
}

class WavDecoderTest : public test::EngineTest {};

TEST_F(WavDecoderTest, ReadsTheSampleFormatsTheGameShips) {
  // 16-bit mono: two frames.
  auto c16 = AudioClip::DecodeWav("s16", Wav(1, 1, 8000, 16, {0x00, 0x40, 0x00, 0xC0}));
  ASSERT_TRUE(c16);
  EXPECT_EQ(c16->channels(), 1);
  EXPECT_EQ(c16->frequency(), 8000);
  EXPECT_EQ(c16->samples(), 2);
  EXPECT_EQ(c16->data(), (std::vector<std::int16_t>{0x4000, -0x4000}));

  // 8-bit stereo, unsigned with 128 as silence, behind an odd-sized chunk.
  auto c8 = AudioClip::DecodeWav("u8", Wav(1, 2, 22050, 8, {128, 255, 0, 128}, true));
  ASSERT_TRUE(c8);
  EXPECT_EQ(c8->channels(), 2);
  EXPECT_EQ(c8->samples(), 2);
  // SDL scales through floats: full scale is 32767 rather than 127 << 8.
  const std::vector<std::int16_t> want8{0, 127 << 8, -128 << 8, 0};
  ASSERT_EQ(c8->data().size(), want8.size());
  for (size_t i = 0; i < want8.size(); ++i) EXPECT_NEAR(c8->data()[i], want8[i], 1) << i;

  // 24-bit keeps its top 16 bits.
  auto c24 = AudioClip::DecodeWav("s24", Wav(1, 1, 48000, 24, {0xFF, 0x34, 0x12}));
  ASSERT_TRUE(c24);
  EXPECT_EQ(c24->data(), (std::vector<std::int16_t>{0x1234}));

  // 32-bit float, clamped.
  std::vector<std::uint8_t> floats(8);
  float half = 0.5f, loud = 3.0f;
  std::memcpy(floats.data(), &half, 4);
  std::memcpy(floats.data() + 4, &loud, 4);
  auto cf = AudioClip::DecodeWav("f32", Wav(3, 1, 44100, 32, floats));
  ASSERT_TRUE(cf);
  EXPECT_EQ(cf->data(), (std::vector<std::int16_t>{16383, 32767}));
  EXPECT_NEAR(cf->length(), 2.0 / 44100, 1e-9);

  // Telephone-style mu-law, which a PCM-only reader would refuse: silence, loudest up, loudest down.
  auto cmu = AudioClip::DecodeWav("mulaw", Wav(7, 1, 8000, 8, {0xFF, 0x80, 0x00}));
  ASSERT_TRUE(cmu);
  ASSERT_EQ(cmu->samples(), 3);
  EXPECT_EQ(cmu->data()[0], 0);
  EXPECT_GT(cmu->data()[1], 30000);
  EXPECT_LT(cmu->data()[2], -30000);
}

TEST_F(WavDecoderTest, BrokenFilesAreRefusedWithAReason) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  std::vector<std::uint8_t> noData = Wav(1, 1, 8000, 16, {});
  noData.resize(noData.size() - 8);  // drop the data chunk header
  std::vector<std::uint8_t> cutFormat = Wav(1, 1, 8000, 16, {0, 0});
  cutFormat.resize(24);
  // SDL's reader gives the reason for what it refuses (its wording, matched loosely here);
  // the rate bound and an empty file are ours.
  const Case cases[] = {
      {"empty", {}, "the file is empty"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "WAVE"},
      {"no data", noData, "data chunk"},
      {"cut format", cutFormat, "chunk"},
      {"compressed", Wav(2, 1, 8000, 4, {0, 0}), "alignment"},
      {"no channels", Wav(1, 0, 8000, 16, {0, 0}), "channels"},
      {"silly rate", Wav(1, 1, 5, 16, {0, 0}), "sample rate of 5 Hz"},
  };
  for (const Case& c : cases) {
    Log::ClearHistory();
    EXPECT_EQ(AudioClip::DecodeWav(c.what, c.bytes), nullptr) << c.what;
    EXPECT_TRUE(Log::Contains(Str("Audio clip '", c.what, "' cannot be read: "))) << c.what;
    EXPECT_TRUE(Log::Contains(c.reason)) << c.what << ": expected a line naming '" << c.reason << "'";
  }
}

TEST_F(WavDecoderTest, TruncatedDataKeepsTheWholeFramesItHas) {
  std::vector<std::uint8_t> b = Wav(1, 2, 8000, 16, {1, 0, 2, 0, 3, 0, 4, 0});
  b.resize(b.size() - 3);  // one and a half frames left
  auto clip = AudioClip::DecodeWav("cut", b);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->samples(), 1);
}

TEST_F(WavDecoderTest, LoadsFromDiskAndReportsAMissingFile) {
  auto dir = std::filesystem::temp_directory_path() / "dustmark_wav_test";
  std::filesystem::create_directories(dir);
  auto file = dir / "horn.wav";
  auto bytes = Wav(1, 1, 8000, 16, std::vector<std::uint8_t>(16000, 0));
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  auto clip = AudioClip::LoadWav(file);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "horn");
  EXPECT_FLOAT_EQ(clip->length(), 1.0f);

  EXPECT_EQ(AudioClip::LoadWav(dir / "missing.wav"), nullptr);
  EXPECT_TRUE(Log::Contains("missing.wav could not be opened"));
  std::filesystem::remove_all(dir);
}

TEST_F(WavDecoderTest, GeneratedSamplesAreCheckedAndClamped) {
  const float samples[] = {0.0f, 1.0f, -2.0f, 0.5f};
  auto stereo = AudioClip::FromFloat("gen", samples, 2, 100);
  ASSERT_TRUE(stereo);
  EXPECT_EQ(stereo->samples(), 2);
  EXPECT_FLOAT_EQ(stereo->length(), 0.02f);
  EXPECT_EQ(stereo->data(), (std::vector<std::int16_t>{0, 32767, -32767, 16384}));

  EXPECT_EQ(AudioClip::FromFloat("odd", samples, 3, 100), nullptr);
  EXPECT_TRUE(Log::Contains("do not make whole frames"));
  EXPECT_EQ(AudioClip::FromInt16("norate", std::vector<std::int16_t>{1, 2}, 1, 0), nullptr);
  EXPECT_NE(AudioClip::FromFloat("a", samples, 1, 100)->id(), AudioClip::FromFloat("b", samples, 1, 100)->id());
}

}  // namespace
}  // namespace dm
