// The configuration reader: how each document fills the hub (lists, slots, a missing or bad
// value stopping the read, the game's own entry preferred, promoted-game pictures fetched
// once per address) and the reader against a local HTTP server and the bundled samples.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "config/xml_reader.h"
#include "config/xml_values.h"
#include "engine/core/game_object.h"
#include "engine/core/settings.h"
#include "engine/prefs/prefs.h"
#include "engine_fixture.h"
#include "frontend/pref_keys.h"
#include "net_test_server.h"
#include "promo/ad_manager.h"
#include "promo/lc_more_games.h"
#include "promo/web_view_controller.h"

namespace dm::test {
namespace {

// A common document whose elements a test can leave out or change.
std::string Common(const std::string& replace = "", const std::string& with = "") {
  // RateCoins is 250 here while a new hub holds 500, so a test can tell from that one number
  // whether the Coins element was reached.
  std::string doc = R"(<GameData>
  <PopUpLvls RateInLvls="3_7_12" ShareInLvls="5_9" />
  <Coins RateCoins="250" ShareCoins="150" />
  <AdType RotationType="2_0_3" RotationRewardType="3_2" />
  <Desc RateDesc="Rate us" ShareDesc="Share us" />
  <Addelay lcaddelay="1.25" lfaddelay="2.5" prelfdelay="0.75" upldelay="3" Addelay="60" />
  <shareLink urlFB="https://share.test/dm" />
  <AdIn pages="1_2_3" />
</GameData>)";
  // The text to replace has to occur in the document letter for letter: find would otherwise
  // return npos and replace would throw out_of_range. Only the first occurrence changes. Tests add
  // an element by replacing the closing GameData tag with the element followed by that tag.
  if (!replace.empty()) doc.replace(doc.find(replace), replace.size(), with);
  return doc;
}

// The scene is not built in SetUp, because a test may first need a server address for the hub. The
// pointers refer to objects the engine owns, so after Engine::Shutdown they are stale until
// MakeHub or the test itself sets them again.
class ConfigReader : public EngineTest {
 protected:
  // Stored prefs are wiped so that no value carries over from an earlier test, and only then is
  // the welcome gift marked as received. The network must read as present, since with "none" the
  // reader logs a message for each document and does not go to the web.
  void SetUp() override {
    EngineTest::SetUp();
    Prefs::DeleteAll();
    Settings::Set("network", "wifi");
    Prefs::SetString(PrefKeys::kIsGotWelcomeGift, "true");
  }
  void TearDown() override {
    EngineTest::TearDown();
    Prefs::DeleteAll();
  }
  // A hub (past its start-up) and a reader that has not started its fetches.
  void MakeHub(const std::string& endpoint = "https://config.invalid") {
    // The endpoint has to be set before the hub starts, because the hub builds its document
    // addresses from it. The default host ends in .invalid, a reserved name that does not resolve,
    // so a reader activated with it gets no document from the web.
    Settings::Set("config_endpoint", endpoint);
    GameObject* go = GameObject::Create("AdManager");
    // While the object is inactive the hub's start-up waits, which leaves room to set IsMenuLoaded
    // first. Activating before that line would start the hub with the menu not yet loaded.
    go->SetActive(false);
    hub = go->AddComponent<AdManager>();
    hub->IsMenuLoaded = true;
    go->SetActive(true);
    GameObject* tiles = GameObject::Create("LCMoreGames");
    lc = tiles->AddComponent<LCMoreGames>();
    GameObject::Create("WebViewController")->AddComponent<WebViewController>();
    readerObject = GameObject::Create("XMLReader");
    // The reader stays inactive when MakeHub returns. Tests can then call its read methods
    // directly on a text, or activate readerObject when they want the fetches or the picture
    // routine to run.
    readerObject->SetActive(false);
    reader = readerObject->AddComponent<XMLReader>();
    Frames(1);
  }
  // Steps the engine until the condition holds or the time is up. The limit is measured on the
  // real clock because server answers arrive in real time, and the short sleep leaves the server
  // room to work between frames. The condition is evaluated once more at the end, so one that came
  // true in the last frame still counts.
  bool RunUntil(const std::function<bool()>& pred, double seconds = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred() && std::chrono::steady_clock::now() < end) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pred();
  }
  AdManager* hub = nullptr;
  LCMoreGames* lc = nullptr;
  XMLReader* reader = nullptr;
  GameObject* readerObject = nullptr;
};

// One bad piece rejects the whole list; the good numbers before it are not returned. "3_7_" fails
// because the trailing separator leaves an empty last piece, and 99999999999 because it does not
// fit a 32-bit int. For a float, blanks around the number are accepted.
TEST_F(ConfigReader, NumberListsAreStrict) {
  using xmlvalues::ParseIntList;
  EXPECT_EQ(ParseIntList("3_7_12"), (std::vector<int>{3, 7, 12}));
  EXPECT_EQ(ParseIntList("5"), (std::vector<int>{5}));
  for (const char* bad : {"", "3__7", "3_x", "3_7_", "_3", "1.5", "99999999999"}) EXPECT_FALSE(ParseIntList(bad)) << bad;
  EXPECT_EQ(xmlvalues::ParseFloat(" 1.25 "), 1.25f);
  EXPECT_FALSE(xmlvalues::ParseFloat("fast"));
}

TEST_F(ConfigReader, AWholeCommonDocumentFillsTheHub) {
  MakeHub();
  // Four old levels against three new ones: appending would give seven entries, and overwriting in
  // place would leave the old 4 at the end.
  hub->RatingPopInLevels = {1, 2, 3, 4};
  // The nines mark untouched slots. The document lists three pages, so slots 0 to 2 change and
  // slots 3 to 5 must still show 9.
  hub->AdInPages = {9, 9, 9, 9, 9, 9};
  // Left at 2, the index would start the new rotation 2, 0, 3 at its last entry.
  hub->AdIndexAtRAdsList = 2;
  // The result is Applied although the document has no moregames element, so that element is
  // optional, unlike the ones the next test takes out.
  ASSERT_EQ(reader->ReadAllCommonXmlData(Common(), "https://cdn.test/ads2018/allcomman.xml"),
            XMLReader::ReadResult::Applied);
  EXPECT_EQ(hub->RatingPopInLevels, (std::vector<int>{3, 7, 12})) << "replaced, not added to";
  EXPECT_EQ(hub->SharingPopInLevels, (std::vector<int>{5, 9}));
  EXPECT_EQ(hub->RateCoins, 250);
  EXPECT_EQ(hub->ShareCoins, 150);
  EXPECT_EQ(hub->RotationAdsList, (std::vector<int>{2, 0, 3}));
  EXPECT_EQ(hub->AdIndexAtRAdsList, 0) << "the rotation restarts at network 2";
  EXPECT_EQ(hub->RateDesc, "Rate us");
  EXPECT_FLOAT_EQ(hub->LcAdDelay, 1.25f);
  EXPECT_FLOAT_EQ(hub->LfAdDelay, 2.5f);
  EXPECT_FLOAT_EQ(hub->PreLfAdDelay, 0.75f);
  EXPECT_FLOAT_EQ(hub->LsAdDelay, 3);
  EXPECT_EQ(hub->AdDelay, 60);
  // The value is the document's Addelay of 60 negated: counted from time 0, the gap since the last
  // ad is already the full 60.
  EXPECT_FLOAT_EQ(hub->LastAdShownTime, -60) << "the interval starts afresh";
  EXPECT_EQ(hub->ShareUrl, "https://share.test/dm");
  EXPECT_EQ(hub->AdInPages, (std::array<int, 6>{1, 2, 3, 9, 9, 9})) << "slots past the list keep their values";
  EXPECT_TRUE(hub->MgImgLinkList.empty()) << "no moregames element: no promoted games";
}

// Values go into the hub as they are read and are not rolled back when the reading stops. The
// expected fields of each case therefore show how far it got: a bad level list stops before Coins
// and leaves 500, while a missing share link comes after the delays and leaves the new 60 in
// place.
TEST_F(ConfigReader, AMissingOrBadValueStopsTheReadingThere) {
  MakeHub();
  struct Case {
    const char* name;
    std::string doc;
    int rateCoins;       // 250 once Coins was read
    std::string rateDesc;  // "Rate us" once Desc was read
    int adDelay;         // 60 once Addelay was read
  } cases[] = {
      {"no Desc element", Common("<Desc RateDesc=\"Rate us\" ShareDesc=\"Share us\" />", ""), 250, "", 90},
      {"a bad list piece", Common("RateInLvls=\"3_7_12\"", "RateInLvls=\"3_x\""), 500, "", 90},
      {"a bad delay", Common("upldelay=\"3\"", "upldelay=\"soon\""), 250, "Rate us", 90},
      {"no share link", Common("<shareLink urlFB=\"https://share.test/dm\" />", ""), 250, "Rate us", 60},
  };
  // The cases share one hub, so the fields are reset before each read. Without that, the 250 coins
  // from the first case would still be there in the second, which expects 500.
  for (const Case& c : cases) {
    hub->RateCoins = 500;
    hub->RateDesc = "";
    hub->AdDelay = 90;
    // AdIn is read after the elements broken here, so in each case the slots must come through
    // unchanged. The uneven pattern would show even a single slot being cleared.
    hub->AdInPages = {1, 0, 0, 4, 0, 6};
    EXPECT_EQ(reader->ReadAllCommonXmlData(c.doc, "https://cdn.test/a.xml"), XMLReader::ReadResult::Stopped) << c.name;
    EXPECT_EQ(hub->RateCoins, c.rateCoins) << c.name;
    EXPECT_EQ(hub->RateDesc, c.rateDesc) << c.name;
    EXPECT_EQ(hub->AdDelay, c.adDelay) << c.name;
    EXPECT_EQ(hub->AdInPages, (std::array<int, 6>{1, 0, 0, 4, 0, 6})) << c.name << ": the slots keep theirs";
  }
  // Text that is not well-formed XML gets a result of its own, apart from a well-formed document
  // that lacks a value.
  EXPECT_EQ(reader->ReadAllCommonXmlData("<GameData><Coins", "https://cdn.test/a.xml"),
            XMLReader::ReadResult::Malformed);
  EXPECT_TRUE(Log::Contains("----------------Error loading :\n"));
}

// Zero is a page value like the others and overwrites a slot, whereas a short list leaves the
// remaining slots alone. With eight entries the 7 and 8 are dropped, since the hub's array has
// room for six.
TEST_F(ConfigReader, SlotsOffAndLongerPageListsFillSixSlots) {
  MakeHub();
  reader->ReadAllCommonXmlData(Common("pages=\"1_2_3\"", "pages=\"0_0_0_0_0_0\""), "https://cdn.test/a.xml");
  EXPECT_EQ(hub->AdInPages, (std::array<int, 6>{0, 0, 0, 0, 0, 0}));
  reader->ReadAllCommonXmlData(Common("pages=\"1_2_3\"", "pages=\"1_2_3_4_5_6_7_8\""), "https://cdn.test/a.xml");
  EXPECT_EQ(hub->AdInPages, (std::array<int, 6>{1, 2, 3, 4, 5, 6}));
}

// The game's entry stands after the common one in the first document, so the choice goes by
// element name and not by position. Both have an empty mimg and the read still counts as Applied:
// an empty attribute is present, and only an absent one stops the read.
TEST_F(ConfigReader, TheCategoryDocumentPrefersTheGamesOwnEntry) {
  MakeHub();
  const std::string both = R"(<games>
    <common mimg="" linkto="market://details?id=common" MgLink="https://mg.test/c" exitLink="https://exit.test/c"/>
    <com.Quendil.Dustmark mimg="" linkto="market://details?id=own" MgLink="https://mg.test/own" exitLink="https://exit.test/own"/>
  </games>)";
  EXPECT_EQ(reader->ReadMenuAdXmlData(both, "https://cdn.test/c.xml"), XMLReader::ReadResult::Applied);
  EXPECT_EQ(hub->MenuAdLinkTo, "market://details?id=own");
  EXPECT_EQ(hub->ExitLink, "https://exit.test/own");
  EXPECT_TRUE(Log::Contains("---------- found"));
  const std::string common = R"(<games><other.game mimg="x"/>
    <common mimg="" linkto="market://details?id=common" MgLink="https://mg.test/c" exitLink="https://exit.test/c"/></games>)";
  // Neither entry here is named after this game. The foreign one is passed over and common
  // supplies the values.
  reader->ReadMenuAdXmlData(common, "https://cdn.test/c.xml");
  EXPECT_EQ(hub->MgLink, "https://mg.test/c");
  // The earlier reads have filled ExitLink, so a marker is set to show that the third document,
  // which lacks MgLink and exitLink, does not clear it.
  hub->ExitLink = "kept";
  EXPECT_EQ(reader->ReadMenuAdXmlData(R"(<games><common mimg="" linkto="l"/></games>)", "https://cdn.test/c.xml"),
            XMLReader::ReadResult::Stopped);
  EXPECT_EQ(hub->ExitLink, "kept") << "a missing attribute stops the read";
}

TEST_F(ConfigReader, PromotedGamePicturesAreFetchedOncePerAddressAndFillTheTiles) {
  NetTestServer server;
  const std::string png = NetTestServer::ReadAsset("promo/mg_canyon.png");
  server.Serve("pics/a.png", png);
  server.Serve("pics/b.png", png);
  MakeHub();
  readerObject->SetActive(true);  // the picture chain runs as the reader's routine
  Frames(1);
  const std::string moregames = R"(<moregames mgImgLink1="pics/a.png" mgImgLink2="pics/b.png" mgImgLink3="pics/a.png"
    mgLinkto1="market://details?id=a" mgLinkto2="market://details?id=b" mgLinkto3="market://details?id=a" /></GameData>)";
  // Picture addresses are relative to the document's own address: pics/a.png next to
  // /served/doc.xml becomes /served/pics/a.png, which is where the server offers it.
  reader->ReadAllCommonXmlData(Common("</GameData>", moregames), server.Url("/served/doc.xml"));
  ASSERT_EQ(hub->MgImgLinkList.size(), 3u);
  ASSERT_TRUE(RunUntil([this] { return lc->IsCreatedMGList; }));
  EXPECT_EQ(server.hitsOf("pics/a.png"), 1);
  EXPECT_EQ(server.hitsOf("pics/b.png"), 1);
  EXPECT_EQ(hub->MgImgList[2], hub->MgImgList[0]) << "the repeat reuses the first picture";
  EXPECT_EQ(lc->MgListCount, 3);

  // Picture attributes 1 and 3 with click targets 1 and 2: two pictures, both fetched.
  const std::string gaps = R"(<moregames mgImgLink1="pics/a.png" mgImgLink3="pics/b.png"
    mgLinkto1="market://details?id=a" mgLinkto2="market://details?id=b" /></GameData>)";
  // The flag is still true from the first list. Unless it is cleared, the wait below would end at
  // once, before the new pictures arrive.
  lc->IsCreatedMGList = false;
  reader->ReadAllCommonXmlData(Common("</GameData>", gaps), server.Url("/served/doc.xml"));
  // The gap in the numbering closes up: the picture from attribute 3 moves to index 1 and so pairs
  // with mgLinkto2.
  EXPECT_EQ(hub->MgImgLinkList, (std::vector<std::string>{"pics/a.png", "pics/b.png"}));
  EXPECT_EQ(hub->MgLinkToList.size(), 2u);
  ASSERT_TRUE(RunUntil([this] { return lc->IsCreatedMGList; }));
  EXPECT_EQ(lc->MgListCount, 2);
  EXPECT_TRUE(hub->MgImgList[0] && hub->MgImgList[1]);
}

// The refused address leaves an empty picture in its place and the chain carries on. The tile list
// still gets finished, so one bad entry does not hold up the rest.
TEST_F(ConfigReader, AWebDocumentMayNotPointAtLocalFiles) {
  NetTestServer server;
  MakeHub();
  readerObject->SetActive(true);
  Frames(1);
  const std::string local = R"(<moregames mgImgLink1="file:///etc/hostname" mgLinkto1="market://details?id=a" /></GameData>)";
  reader->ReadAllCommonXmlData(Common("</GameData>", local), server.Url("/served/doc.xml"));
  ASSERT_TRUE(RunUntil([this] { return lc->IsCreatedMGList; }));
  EXPECT_FALSE(hub->MgImgList[0]);
  EXPECT_TRUE(Log::Contains("points at a local file"));
}

TEST_F(ConfigReader, TheReaderFetchesBothDocumentsFromAServer) {
  NetTestServer server;
  // The picture path climbs two folders from cfg/Quendil/categoryxmls/, which gives
  // cfg/pics/menu.png, the path served below. Moving the category document would change what this
  // path means.
  const std::string category = R"(<games><com.Quendil.Dustmark mimg="../../pics/menu.png" linkto="market://details?id=x"
    MgLink="https://mg.test" exitLink="https://exit.test"/></games>)";
  server.Serve("cfg/ads2018/allcomman.xml", Common());
  server.Serve("cfg/Quendil/categoryxmls/Racing.xml", category);
  server.Serve("cfg/pics/menu.png", NetTestServer::ReadAsset("promo/menu_ad.png"));
  MakeHub(server.Url("/served/cfg"));
  EXPECT_EQ(hub->AllCommonUrl, server.Url("/served/cfg/ads2018/allcomman.xml"));
  readerObject->SetActive(true);
  // The two documents are fetched side by side: wait for the picture and for the common one.
  ASSERT_TRUE(RunUntil([this] { return hub->menuAdImg != nullptr && hub->RateCoins != 500; }));
  EXPECT_EQ(hub->RateCoins, 250);
  EXPECT_EQ(hub->ExitLink, "https://exit.test");
  EXPECT_EQ(hub->menuAdImg->width(), 800);
  EXPECT_TRUE(Log::Contains("---------- OpenMenuScene from XML Reader is Menuloaded=True"));
  EXPECT_EQ(server.hitsOf("cfg/pics/menu.png"), 1);
}

// Both documents fail in each case, in four ways: text that does not parse, an answer that is not
// there, one that is too large and one that never arrives. The hub must keep its starting values
// each time.
TEST_F(ConfigReader, BadAnswersApplyNothing) {
  NetTestServer server;
  server.Serve("malformed/ads2018/allcomman.xml", "<GameData><Coins RateCoins=\"1\"");
  server.Serve("malformed/Quendil/categoryxmls/Racing.xml", "<games><common");
  // The body is well-formed XML padded with 3,145,728 blanks, so its size is the only reason to
  // refuse it.
  server.Serve("huge/ads2018/allcomman.xml", "<GameData>" + std::string(3u << 20, ' ') + "</GameData>");
  server.Serve("huge/Quendil/categoryxmls/Racing.xml", "<games>" + std::string(3u << 20, ' ') + "</games>");
  struct Case {
    const char* name;
    std::string endpoint;
    const char* logged;
  } cases[] = {
      {"a malformed document", server.Url("/served/malformed"), "----------------Error loading :\n"},
      {"a missing document", server.Url("/served/none"), "---------- error DoSomething"},
      {"a huge document", server.Url("/served/huge"), "---------- error DoSomething"},
      {"a document that never comes", server.Url("/hang"), "---------- error DoSomething"},
  };
  // A new engine per case gives a hub with its starting values and, with the history cleared, a
  // message count that begins at zero.
  for (const Case& c : cases) {
    Engine::Shutdown();
    Engine::Init();
    Log::ClearHistory();
    // The short timeout lets the hanging case fail after about 300 ms instead of using up the wait
    // below. It is set after Engine::Init and before the reader starts fetching.
    Settings::Set("net_timeout_ms", "300");
    MakeHub(c.endpoint);
    readerObject->SetActive(true);
    // Two messages are awaited because each of the two documents reports its own failure; stopping
    // at the first would check the hub while the other fetch was still running.
    ASSERT_TRUE(RunUntil([&c] { return Log::Count(c.logged) >= 2; })) << c.name;
    EXPECT_EQ(hub->RateCoins, 500) << c.name;
    EXPECT_EQ(hub->ExitLink, "") << c.name;
  }
}

TEST_F(ConfigReader, WithoutNetworkOnlyBundledDocumentsAreRead) {
  Settings::Set("network", "none");
  MakeHub();
  readerObject->SetActive(true);
  Frames(1);
  EXPECT_EQ(Log::Count("No Internet Connection to get XML data"), 2);

  // The bundled samples need no network, and use every element the reader knows.
  Engine::Shutdown();
  Engine::Init();
  // Clearing removes the web endpoint MakeHub stored, so the hub falls back to the bundled
  // documents. It also removes the network setting, which is why that is set again. MakeHub is not
  // used below because it would put an endpoint back.
  Settings::Clear();
  Settings::Set("network", "none");
  GameObject* go = GameObject::Create("AdManager");
  go->SetActive(false);
  hub = go->AddComponent<AdManager>();
  hub->IsMenuLoaded = true;
  go->SetActive(true);
  lc = GameObject::Create("LCMoreGames")->AddComponent<LCMoreGames>();
  // Added to an active object, the reader starts on its own, with no call from the test.
  GameObject::Create("XMLReader")->AddComponent<XMLReader>();
  ASSERT_TRUE(RunUntil([this] { return hub->menuAdImg && lc->IsCreatedMGList; }));
  EXPECT_EQ(hub->RatingPopInLevels, (std::vector<int>{3, 7, 12}));
  EXPECT_EQ(hub->MgImgList.size(), 3u);
  EXPECT_EQ(hub->MenuAdLinkTo, "market://details?id=com.Quendil.CanyonHaul");
  // These words appear when the reader finds a value absent or unreadable, so a sample document
  // that falls behind the reader fails here.
  EXPECT_FALSE(Log::Contains("stops") || Log::Contains("is missing") || Log::Contains("does not parse"));
}

}  // namespace
}  // namespace dm::test
