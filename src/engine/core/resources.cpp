// Asset lookup.
#include "engine/core/resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace dm {
namespace {
std::filesystem::path& Root() {
  // Built on first use and handed out by reference, which is how SetAssetsRoot replaces it in
  // place.
  static std::filesystem::path root = std::filesystem::path(DUSTMARK_SOURCE_DIR) / "assets";
  return root;
}

// Finds ".." anywhere in the name, so "a..b" is refused as well. Only LoadText applies this check;
// AssetPath and ReadFile take what they are given.
bool SafeName(const std::string& name) {
  // Resource names come from game data; keep them inside the Resources folder.
  if (name.empty() || name.find("..") != std::string::npos) return false;
  return name.front() != '/';
}
}  // namespace

std::filesystem::path Resources::AssetsRoot() { return Root(); }
void Resources::SetAssetsRoot(const std::filesystem::path& root) { Root() = root; }
std::filesystem::path Resources::AssetPath(const std::string& relative) { return Root() / relative; }

std::optional<std::string> Resources::ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  // An empty file leaves the stream empty and comes back as an empty string, not as nullopt.
  out << in.rdbuf();
  return out.str();
}

std::optional<std::string> Resources::LoadText(const std::string& name) {
  if (!SafeName(name)) {
    Log::Warning(Str("Resource name '", name, "' is not allowed."));
    return std::nullopt;
  }
  std::filesystem::path dir = Root() / "Resources";
  // The order decides which file wins when several share a name. The last, empty entry lets a name
  // carry its own extension: "levels.xml" is found after "levels.xml.txt" and the others fail.
  for (const char* ext : {".txt", ".xml", ".json", ".csv", ""}) {
    std::filesystem::path p = dir / (name + ext);
    // With an error code the check does not throw; a path that cannot be examined counts as no
    // file and the next extension is tried.
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) {
      if (auto text = ReadFile(p)) return text;
    }
  }
  Log::Warning(Str("Text resource '", name, "' was not found in ", dir.string(), "."));
  return std::nullopt;
}

}  // namespace dm
