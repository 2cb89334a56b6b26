// dustmark_soundgen DIR: writes every sound of the game as a WAV file into DIR (run by the
// build, so no recorded sound is ever copied into the project).
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "content/sound/sound_bank.h"
#include "content/sound/synth.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dustmark_soundgen OUTPUT_DIR\n");
    return 2;
  }
  std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const dm::content::SoundRecipe& r : dm::content::SoundBank()) {
    std::vector<std::uint8_t> wav = dm::content::synth::EncodeWav(r.make());
    std::filesystem::path file = dir / (std::string(r.name) + ".wav");
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    if (!out) {
      std::fprintf(stderr, "dustmark_soundgen: cannot write %s\n", file.string().c_str());
      return 1;
    }
  }
  return 0;
}
