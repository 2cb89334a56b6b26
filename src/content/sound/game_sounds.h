// Game sounds as audio clips: read from the WAV files the build synthesised, or, when a file
// is missing, made in memory from the same recipe (with a warning), so a sound never goes silent.
#pragma once

#include <filesystem>
#include <string>

#include "engine/audio/audio_clip.h"

namespace dm::content {

// The setting "sounds_dir", else the build tree's sounds folder.
std::filesystem::path SoundDirectory();
// Clips are cached by name for the process; null only for a name the sound bank does not know.
AudioClipPtr LoadGameSound(const std::string& name);

}  // namespace dm::content
