// Applying the two configuration documents to the hub, element by element, in the order the
// reader has always used; the first missing or bad value stops the reading of that document.
#include <pugixml.hpp>

#include <algorithm>
#include <functional>

#include "config/xml_reader.h"
#include "config/xml_values.h"
#include "engine/core/log.h"
#include "promo/ad_manager.h"
#include "promo/lc_more_games.h"
#include "promo/web_view_controller.h"

namespace dm {
namespace {
// Turns the text of each document into writes on the AdManager hub. Both readers parse the XML,
// find their elements and read attributes through a Fields object, whose first failure is logged
// and turns every later read into a no-op. Values written before the failure stay in the hub.
// Reads are chained with && in groups, and stopped() is checked after each group, before anything
// derived from it is updated. Once the values are in, the document's address is kept as the base
// for picture links and, if there are pictures to fetch, a download routine is started.
constexpr const char* kPackageId = "com.Quendil.Dustmark";
constexpr int kMaxPromotedGames = 10;

// Reads attributes of one document until one is missing or does not parse.
class Fields {
 public:
  // Elements are looked up as direct children of root. The document name serves only the log and
  // is kept as a bare pointer, so it must outlive this object; both callers pass literals.
  Fields(pugi::xml_node root, const char* document) : root_(root), document_(document) {}
  bool stopped() const { return stopped_; }

  // The attribute's text, or none (and the reading stops) when it or its element is absent.
  const char* Text(const char* element, const char* attribute) {
    if (stopped_) return nullptr;
    pugi::xml_node node = root_.child(element);
    // A missing element yields an empty attribute, so both kinds of absence end in the same stop
    // below. An attribute that is present but empty is not absent: String accepts it, while the
    // number parsers reject it.
    pugi::xml_attribute attr = node ? node.attribute(attribute) : pugi::xml_attribute();
    if (!attr) return Stop(element, attribute, "is missing");
    return attr.value();
  }
  // PARSE returns an optional, and APPLY runs only when it holds a value, so a bad text leaves the
  // target untouched.
  template <class T, class Parse>
  bool Value(const char* element, const char* attribute, Parse parse, const std::function<void(T)>& apply) {
    const char* text = Text(element, attribute);
    if (!text) return false;
    auto value = parse(text);
    if (!value) {
      Stop(element, attribute, "does not parse");
      return false;
    }
    apply(*value);
    return true;
  }
  bool Int(const char* e, const char* a, int& out) {
    return Value<int>(e, a, xmlvalues::ParseInt, [&out](int v) { out = v; });
  }
  bool Float(const char* e, const char* a, float& out) {
    return Value<float>(e, a, xmlvalues::ParseFloat, [&out](float v) { out = v; });
  }
  bool List(const char* e, const char* a, std::vector<int>& out) {
    return Value<std::vector<int>>(e, a, xmlvalues::ParseIntList, [&out](std::vector<int> v) { out = std::move(v); });
  }
  bool String(const char* e, const char* a, std::string& out) {
    const char* text = Text(e, a);
    if (text) out = text;
    return text != nullptr;
  }

 private:
  // Returns a null pointer so that Text can hand it straight back. It runs at most once per
  // object, because Text returns early once stopped_ is set.
  const char* Stop(const char* element, const char* attribute, const char* why) {
    Log::Warning(Str("Configuration document ", document_, ": ", element, "/@", attribute, " ", why,
                     "; the rest of the document keeps the values the game had."));
    stopped_ = true;
    return nullptr;
  }
  pugi::xml_node root_;
  const char* document_;
  bool stopped_ = false;
};

bool Parse(pugi::xml_document& doc, std::string_view text) {
  // load_buffer works on its own copy, so the nodes do not depend on the caller's text afterwards.
  pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  if (!parsed) {
    Log::Error(Str("----------------Error loading :\n", parsed.description(), " at offset ", parsed.offset));
    return false;
  }
  return true;
}
}  // namespace

XMLReader::ReadResult XMLReader::ReadAllCommonXmlData(std::string_view text, const std::string& baseUrl) {
  pugi::xml_document doc;
  if (!Parse(doc, text)) return ReadResult::Malformed;
  pugi::xml_node MainNode = doc.child("GameData");
  if (!MainNode) {
    Log::Warning("Common configuration document has no GameData root; nothing of it is applied.");
    return ReadResult::Stopped;
  }
  // Checked after parsing, so a malformed document is reported as such even without a hub.
  if (!AdManager::instance) return ReadResult::Stopped;
  AdManager& hub = *AdManager::instance;
  Fields f(MainNode, "allcomman");

  // The order of the chain is the order of the writes. With RateCoins "50" and ShareCoins "x",
  // both level lists and RateCoins are already replaced when reading stops, and the rotation lists
  // are left alone.
  f.List("PopUpLvls", "RateInLvls", hub.RatingPopInLevels) && f.List("PopUpLvls", "ShareInLvls", hub.SharingPopInLevels) &&
      f.Int("Coins", "RateCoins", hub.RateCoins) && f.Int("Coins", "ShareCoins", hub.ShareCoins) &&
      f.List("AdType", "RotationType", hub.RotationAdsList) &&
      f.List("AdType", "RotationRewardType", hub.RotationVideoAdsList);
  if (f.stopped()) return ReadResult::Stopped;
  // Called only once both rotation lists have been replaced.
  hub.SetInitialAdIndex();

  f.String("Desc", "RateDesc", hub.RateDesc) && f.String("Desc", "ShareDesc", hub.ShareDesc) &&
      f.Float("Addelay", "lcaddelay", hub.LcAdDelay) && f.Float("Addelay", "lfaddelay", hub.LfAdDelay) &&
      f.Float("Addelay", "prelfdelay", hub.PreLfAdDelay) && f.Float("Addelay", "upldelay", hub.LsAdDelay) &&
      f.Int("Addelay", "Addelay", hub.AdDelay);
  if (f.stopped()) return ReadResult::Stopped;
  // With an AdDelay of 30 this becomes -30, which places the last ad one full delay before time 0.
  hub.LastAdShownTime = static_cast<float>(-hub.AdDelay);

  // Read into a local list first, so the slots change only if the whole list parses. A shorter
  // list leaves the remaining slots as they were: "4_2" sets slots 0 and 1 only.
  std::vector<int> pages;
  f.String("shareLink", "urlFB", hub.ShareUrl) && f.List("AdIn", "pages", pages);
  if (f.stopped()) return ReadResult::Stopped;
  // Six slots: a longer list fills them and the rest of it is ignored.
  for (size_t i = 0; i < pages.size() && i < hub.AdInPages.size(); ++i) hub.AdInPages[i] = pages[i];

  pugi::xml_node MoreGamesNode = MainNode.child("moregames");
  if (!MoreGamesNode) return ReadResult::Applied;
  hub.MgImgLinkList.clear();
  for (int n = 1; n <= kMaxPromotedGames; ++n) {
    if (auto a = MoreGamesNode.attribute(Str("mgImgLink", n).c_str())) hub.MgImgLinkList.push_back(a.value());
  }
  hub.MgLinkToList.clear();
  for (size_t k = 1; k <= hub.MgImgLinkList.size(); ++k) {
    if (auto a = MoreGamesNode.attribute(Str("mgLinkto", k).c_str())) hub.MgLinkToList.push_back(a.value());
  }
  // One null entry for each address lets DownloadImg store by position, and null marks a picture
  // that has not arrived.
  hub.MgImgList.assign(hub.MgImgLinkList.size(), nullptr);
  // Set before the routine starts, since DownloadImg resolves its addresses against it.
  commonBase_ = baseUrl;
  if (!hub.MgImgLinkList.empty()) StartRoutine(DownloadImg(0), "DownloadImg");
  return ReadResult::Applied;
}

XMLReader::ReadResult XMLReader::ReadMenuAdXmlData(std::string_view text, const std::string& baseUrl) {
  pugi::xml_document doc;
  if (!Parse(doc, text)) return ReadResult::Malformed;
  pugi::xml_node MainMenuAdNode = doc.child("games");
  pugi::xml_node game = MainMenuAdNode.child(kPackageId);
  // The entry named after the package wins; "common" is the fallback. A missing games root gives
  // null nodes all the way and ends in the check below.
  if (game) {
    Log::Info("---------- found");
  } else {
    game = MainMenuAdNode.child("common");
  }
  if (!game || !AdManager::instance) {
    Log::Warning(Str("Category document has neither a ", kPackageId, " nor a common entry; nothing of it is applied."));
    return ReadResult::Stopped;
  }
  AdManager& hub = *AdManager::instance;
  Fields f(MainMenuAdNode, "category");
  // Fields finds elements by name under the root, so the chosen entry's name serves as the element
  // for all four reads.
  const std::string name = game.name();
  f.String(name.c_str(), "mimg", hub.MenuAdImgLink) && f.String(name.c_str(), "linkto", hub.MenuAdLinkTo) &&
      f.String(name.c_str(), "MgLink", hub.MgLink) && f.String(name.c_str(), "exitLink", hub.ExitLink);
  if (f.stopped()) return ReadResult::Stopped;
  if (WebViewController::instance) WebViewController::instance->LoadDummyUrls();
  menuAdBase_ = baseUrl;
  if (!hub.MenuAdImgLink.empty()) StartRoutine(LoadMenuAd(), "LoadMenuAd");
  return ReadResult::Applied;
}

}  // namespace dm
