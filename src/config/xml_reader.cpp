// The reader's fetches: the two documents side by side, then the menu-ad picture and the
// promoted-game pictures one after another.
#include "config/xml_reader.h"

#include "engine/core/log.h"
#include "engine/net/web_request.h"
#include "engine/prefs/prefs.h"
#include "frontend/pref_keys.h"
#include "promo/ad_manager.h"
#include "promo/lc_more_games.h"
#include "promo/menu_ad_page.h"
#include "promo/welcome_gift_page.h"

namespace dm {
namespace {
// Fetches the two documents in separate routines, so either may finish first, and passes each text
// with its address to the matching Read method. Those methods start the picture routines, which
// resolve links through PictureUrl and store textures in the hub. The hub can disappear while a
// request is awaited, so the picture routines test AdManager::instance again after each co_await.
// SchemeOf returns the lower-cased text before the first colon, or an empty string without one;
// the network check and the local-file rule both rest on it.
std::string SchemeOf(const std::string& url) {
  const size_t colon = url.find(':');
  std::string s = colon == std::string::npos ? "" : url.substr(0, colon);
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

// An address without a scheme also counts as needing the network.
bool XMLReader::NeedsNetwork(const std::string& url) { return SchemeOf(url) != "file"; }

std::string XMLReader::PictureUrl(const std::string& baseUrl, const std::string& address) {
  // Resolved first, so the checks below judge the final address and not the text in the document.
  // A file address passes only if the document's own address is a file address too.
  const std::string url = WebRequest::ResolveUrl(baseUrl, address);
  if (url.empty() || !WebRequest::IsFetchableUrl(url)) {
    Log::Warning(Str("Picture address '", address, "' is not one the game fetches; skipped."));
    return "";
  }
  if (SchemeOf(url) == "file" && SchemeOf(baseUrl) != "file") {
    Log::Warning(Str("A document from the web points at a local file ('", address, "'); skipped."));
    return "";
  }
  return url;
}

void XMLReader::Start() {
  StartRoutine(LoadAllCommonXML(), "LoadAllCommonXML");
  StartRoutine(LoadMenuAdXML(), "LoadMenuAdXML");
}

Routine XMLReader::LoadAllCommonXML() {
  if (!AdManager::instance) co_return;
  // A copy, so the address stays valid across the wait and can serve as the base for the
  // document's links.
  const std::string url = AdManager::instance->AllCommonUrl;
  // Bundled documents are read without a network.
  if (NeedsNetwork(url) && !AdManager::isWifi_OR_Data_Availble()) {
    Log::Info("No Internet Connection to get XML data");
    co_return;
  }
  Log::Error("------------------------XML Reader Start");
  auto request = WebRequest::Get(url);
  co_await request;
  if (request->result() != WebRequest::Result::Success) {
    Log::Error("---------- error DoSomething");
    Log::Warning(Str("Common configuration document '", url, "' not read: ", request->error()));
    co_return;
  }
  ReadAllCommonXmlData(request->text(), url);
}

Routine XMLReader::LoadMenuAdXML() {
  if (!AdManager::instance) co_return;
  const std::string url = AdManager::instance->MenuAdUrl;
  if (url.empty()) co_return;  // a game category without a document
  if (NeedsNetwork(url) && !AdManager::isWifi_OR_Data_Availble()) {
    Log::Info("No Internet Connection to get XML data");
    co_return;
  }
  Log::Error("------------------------MenuAdXML Reader Start");
  auto request = WebRequest::Get(url);
  co_await request;
  if (request->result() != WebRequest::Result::Success) {
    Log::Error("---------- error DoSomething");
    Log::Warning(Str("Category document '", url, "' not read: ", request->error()));
    co_return;
  }
  ReadMenuAdXmlData(request->text(), url);
}

Routine XMLReader::LoadMenuAd() {
  if (!AdManager::instance) co_return;
  const std::string url = PictureUrl(menuAdBase_, AdManager::instance->MenuAdImgLink);
  if (url.empty()) co_return;
  auto request = WebRequest::GetTexture(url);
  co_await request;
  if (!AdManager::instance) co_return;
  // The reference is taken after the wait and the check; no further wait follows, so it can be
  // used to the end of the routine.
  AdManager& hub = *AdManager::instance;
  if (request->result() != WebRequest::Result::Success) {
    Log::Info(Str("menuAd not loaded=", request->error()));
    co_return;
  }
  Log::Info(Str("---------- OpenMenuScene from XML Reader is Menuloaded=", hub.IsMenuLoaded ? "True" : "False"));
  // Stored in the hub before the page is told, and kept there even when no page exists yet.
  hub.menuAdImg = request->texture();
  if (MenuAdPage::instance) MenuAdPage::instance->SetMenuAdTexture();
  const bool giftShowing = WelcomeGiftPage::instance && WelcomeGiftPage::instance->showing();
  // An unset flag reads as false, so the menu is not opened from here until the gift flag has been
  // stored as true.
  if (!giftShowing && Prefs::GetString(PrefKeys::kIsGotWelcomeGift, PrefKeys::kFlagFalse) == PrefKeys::kFlagTrue)
    hub.StartOpenMenuScene(0, true);
}

int XMLReader::IsFoundMGLink(int Index) const {
  if (!AdManager::instance) return -1;
  const AdManager& hub = *AdManager::instance;
  if (Index < 0 || Index >= static_cast<int>(hub.MgImgLinkList.size())) return -1;
  // Bounded by both lists, as the picture list may be shorter than the address list. An address
  // whose fetch failed has no picture and is not matched, so a repeat of it is fetched again.
  for (int i = 0; i < static_cast<int>(hub.MgImgLinkList.size()) && i < static_cast<int>(hub.MgImgList.size()); ++i) {
    if (i != Index && hub.MgImgLinkList[i] == hub.MgImgLinkList[Index] && hub.MgImgList[i]) return i;
  }
  return -1;
}

Routine XMLReader::DownloadImg(int Index) {
  // One picture after another, in document order; a repeated address reuses its picture.
  while (AdManager::instance) {
    const int found = IsFoundMGLink(Index);
    // Set before any wait. It is both the position to continue with and the number of positions
    // handled so far.
    NextMGIndex = Index + 1;
    if (found >= 0) {
      AdManager::instance->MgImgList[Index] = AdManager::instance->MgImgList[found];
    } else {
      const std::string url = PictureUrl(commonBase_, AdManager::instance->MgImgLinkList[Index]);
      // A rejected address skips only the fetch; control still reaches the code below, so the next
      // picture gets its turn.
      if (!url.empty()) {
        auto request = WebRequest::GetTexture(url);
        co_await request;
        if (!AdManager::instance) co_return;
        // A failed fetch leaves the tile's picture empty instead of a broken one.
        if (request->result() == WebRequest::Result::Success) {
          AdManager::instance->MgImgList[Index] = request->texture();
        } else {
          Log::Warning(Str("Promoted-game picture '", url, "' not fetched: ", request->error()));
        }
      }
    }
    // Looked up afresh, because the fetch above may have suspended the routine.
    AdManager& hub = *AdManager::instance;
    // The loop goes on only while the next position has both a link and a picture address.
    const bool more = NextMGIndex < static_cast<int>(hub.MgLinkToList.size()) &&
                      NextMGIndex < static_cast<int>(hub.MgImgLinkList.size());
    // With four pictures the tiles are created when NextMGIndex reaches 4, whether or not each
    // fetch succeeded. IsCreatedMGList keeps an existing list from being built again.
    if (LCMoreGames::instance && !LCMoreGames::instance->IsCreatedMGList &&
        NextMGIndex >= static_cast<int>(hub.MgImgList.size()))
      LCMoreGames::instance->CreateMGList(static_cast<int>(hub.MgImgList.size()));
    if (!more) co_return;
    Index = NextMGIndex;
  }
}

}  // namespace dm
