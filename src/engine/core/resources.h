// Data files the game reads: the assets folder and text resources by name from
// assets/Resources (a name without extension, as the game asks for them).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace dm {

class Resources {
 public:
  // The assets folder: the setting "assets_dir", else the source tree's assets/.
  static std::filesystem::path AssetsRoot();
  static void SetAssetsRoot(const std::filesystem::path& root);
  static std::filesystem::path AssetPath(const std::string& relative);

  // Text of assets/Resources/NAME.* (".txt" first); none, with a warning, when absent.
  static std::optional<std::string> LoadText(const std::string& name);
  // Whole file as text; none when it cannot be read.
  static std::optional<std::string> ReadFile(const std::filesystem::path& path);
};

}  // namespace dm
