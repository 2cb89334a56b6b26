// XMLReader: fetches the two remote configuration documents at start-up and writes what
// they say into the promotion hub: the common document (pop-up levels, rewards, rotations,
// delays, slots, promoted games) and the category document (the menu-ad picture, its link,
// the more-games and exit links). It also fetches the pictures: the menu-ad picture lets the
// first scene hand over to the menu early; the promoted-game pictures fill the tiles.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace dm {

class AdManager;

class XMLReader : public Component {
 public:
  static inline Ref<XMLReader> instance;

  // How far a document was applied.
  enum class ReadResult { Applied, Stopped, Malformed };

  int NextMGIndex = 0;  // the promoted-game picture to fetch next

  // Parses TEXT and applies it to the hub; a missing or bad value stops the reading there.
  // BASEURL is the document's own address: relative picture addresses are read against it.
  ReadResult ReadAllCommonXmlData(std::string_view text, const std::string& baseUrl);
  ReadResult ReadMenuAdXmlData(std::string_view text, const std::string& baseUrl);
  // A position other than INDEX with the same picture address whose picture is in; -1 for none.
  int IsFoundMGLink(int Index) const;

  void Awake() override { instance = this; }
  void Start() override;

 private:
  Routine LoadAllCommonXML();
  Routine LoadMenuAdXML();
  Routine LoadMenuAd();
  Routine DownloadImg(int Index);
  // The address of a picture named in a document at BASEURL; "" (logged) when it is not one
  // we fetch: a document from the web may not point at local files.
  static std::string PictureUrl(const std::string& baseUrl, const std::string& address);
  // Whether a fetch of URL needs the network (bundled documents do not).
  static bool NeedsNetwork(const std::string& url);

  std::string commonBase_, menuAdBase_;
};

}  // namespace dm
