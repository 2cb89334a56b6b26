// Web requests: text and pictures from a local server and from files, errors, timeouts,
// the size cap, redirects, schemes, and the hand-over on the main thread.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/resources.h"
#include "engine/net/net_system.h"
#include "engine/net/picture_header.h"
#include "engine/net/web_request.h"
#include "net_test_server.h"
#include "engine_fixture.h"

namespace dm::test {
namespace {

// Sends WebRequest through real transfers and checks what the caller gets: done state, result,
// status code, text, texture and error. Some tests fetch from the fixture's local server, others
// from file addresses or from addresses that must be refused. WaitFor pumps engine frames, because
// a finished transfer is handed over only while frames run; a test that merely slept would wait in
// vain. Timeouts, the size cap and redirects use server paths that provoke them.
class WebRequestTest : public EngineTest {
 protected:
  // Frames until REQUEST is done or SECONDS of wall time have passed; true when done.
  bool WaitFor(const std::shared_ptr<WebRequest>& request, double seconds = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!request->IsDone() && std::chrono::steady_clock::now() < end) {
      // The frame is what lets a finished request turn done; the pause keeps the loop from racing
      // through frames while the transfer works.
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return request->IsDone();
  }
  NetTestServer server;
};

TEST_F(WebRequestTest, TextArrivesOnTheMainThreadAtAFrameStart) {
  auto request = WebRequest::Get(server.Url("/doc.xml"));
  // Nothing is handed over between frames, however fast the transfer is.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(request->IsDone());
  ASSERT_TRUE(WaitFor(request));
  EXPECT_EQ(request->result(), WebRequest::Result::Success);
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), NetTestServer::kDocument);
  EXPECT_TRUE(request->error().empty());
}

TEST_F(WebRequestTest, FailuresEndWithAnErrorAndNoBody) {
  WebRequestSettings quick;
  quick.totalTimeoutMs = 400;
  quick.maxBytes = 64 * 1024;
  struct Case {
    const char* name;
    std::string url;
    WebRequest::Result result;
    const char* errorPart;
  } cases[] = {
      {"a missing page", server.Url("/missing"), WebRequest::Result::ProtocolError, "404"},
      {"a server slower than the timeout", server.Url("/slow"), WebRequest::Result::ConnectionError, "timed out"},
      {"an answer over the size cap", server.Url("/huge"), WebRequest::Result::DataError, "larger than"},
      {"an answer over the cap without a length", server.Url("/huge-chunked"), WebRequest::Result::DataError,
       "larger than"},
      {"a redirect to a local file", server.Url("/to-file"), WebRequest::Result::ConnectionError, ""},
      {"too many redirects", server.Url("/loop"), WebRequest::Result::ConnectionError, ""},
      {"nobody listening", "http://127.0.0.1:1/none", WebRequest::Result::ConnectionError, ""},
  };
  for (const Case& c : cases) {
    auto request = WebRequest::Get(c.url, quick);
    ASSERT_TRUE(WaitFor(request)) << c.name;
    EXPECT_EQ(request->result(), c.result) << c.name;
    // An empty errorPart is found at position 0, so those cases accept whatever wording the error
    // has.
    EXPECT_NE(request->error().find(c.errorPart), std::string::npos) << c.name << ": " << request->error();
    // A 404 is a complete answer that may carry a page, so its text is left open. The other
    // failures must not leave a partly received body for a caller to parse.
    if (c.result != WebRequest::Result::ProtocolError) {
      EXPECT_TRUE(request->text().empty()) << c.name;
    }
  }
}

TEST_F(WebRequestTest, AFewRedirectsAreFollowed) {
  auto request = WebRequest::Get(server.Url("/moved"));
  ASSERT_TRUE(WaitFor(request));
  EXPECT_EQ(request->result(), WebRequest::Result::Success);
  EXPECT_EQ(request->text(), NetTestServer::kDocument);
}

TEST_F(WebRequestTest, OnlyHttpHttpsAndFileAddressesAreFetched) {
  // The first three have schemes outside the allowed set, "doc.xml" has none, and the last two
  // have a good scheme but a raw space or line feed in the address.
  for (const char* url : {"ftp://127.0.0.1/doc", "gopher://127.0.0.1/", "javascript:alert(1)", "doc.xml",
                          "http://127.0.0.1/a b", "http://127.0.0.1/\n"}) {
    auto request = WebRequest::Get(url);
    ASSERT_TRUE(WaitFor(request)) << url;
    EXPECT_EQ(request->result(), WebRequest::Result::ConnectionError) << url;
    EXPECT_EQ(server.hits(), 0) << url;
  }
  EXPECT_TRUE(WebRequest::IsFetchableUrl("HTTPS://example.test/x"));
  EXPECT_TRUE(WebRequest::IsFetchableUrl("file:///tmp/x"));
}

TEST_F(WebRequestTest, PicturesAreDecodedAndNonPicturesAreDataErrors) {
  auto picture = WebRequest::GetTexture(server.Url("/picture.png"));
  auto notPicture = WebRequest::GetTexture(server.Url("/doc.xml"));
  ASSERT_TRUE(WaitFor(picture));
  ASSERT_TRUE(WaitFor(notPicture));
  EXPECT_EQ(picture->result(), WebRequest::Result::Success);
  ASSERT_TRUE(picture->texture());
  EXPECT_EQ(picture->texture()->width(), 800);
  EXPECT_EQ(picture->texture()->height(), 450);
  EXPECT_EQ(notPicture->result(), WebRequest::Result::DataError);
  EXPECT_FALSE(notPicture->texture());
}

TEST_F(WebRequestTest, APictureThatClaimsAHugeSizeIsNotDecoded) {
  // A valid PNG signature and header for 20000 x 20000 pixels, in a few dozen bytes.
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x06\0\0\0", 29);
  // 0x4e20 is 20000. The length 29 is passed by hand because the header holds zero bytes, at which
  // a plain C string would end.
  ASSERT_TRUE(ReadPictureSize(png));
  EXPECT_EQ(ReadPictureSize(png)->width, 20000);
  server.Serve("bomb.png", png + std::string(1000, '\0'));
  auto request = WebRequest::GetTexture(server.Url("/served/bomb.png"));
  ASSERT_TRUE(WaitFor(request));
  EXPECT_EQ(request->result(), WebRequest::Result::DataError);
  // The size in the message shows that the header check refused it, not a decoder stumbling over
  // the zero padding. At four bytes a pixel the picture would take 1.6 billion bytes.
  EXPECT_NE(request->error().find("20000x20000"), std::string::npos) << request->error();
  EXPECT_FALSE(request->texture());

  // The other two formats' headers: a JPEG frame of 640 x 480 after an APP0 block, a GIF.
  const std::string jpeg("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC0\x00\x11\x08\x01\xE0\x02\x80\x03", 18);
  // The block length 4 counts its own two bytes, so two more are skipped to reach the frame. There
  // the height comes first: 0x01E0 is 480, then 0x0280 is 640.
  ASSERT_TRUE(ReadPictureSize(jpeg));
  EXPECT_EQ(ReadPictureSize(jpeg)->width, 640);
  EXPECT_EQ(ReadPictureSize(jpeg)->height, 480);
  // GIF sizes are stored low byte first: 10 00 is 16 wide, 20 00 is 32 high.
  EXPECT_EQ(ReadPictureSize(std::string("GIF89a\x10\x00\x20\x00", 10))->height, 32);
  EXPECT_FALSE(ReadPictureSize("not a picture at all"));
}

TEST_F(WebRequestTest, FileAddressesReadBundledFilesWithEscapedPaths) {
  const auto dir = std::filesystem::temp_directory_path() / "dm net test dir";
  std::filesystem::create_directories(dir);
  // The unnamed stream closes at the end of the statement, so the text is in the file before the
  // request reads it.
  std::ofstream(dir / "doc.xml") << "<a/>";
  const std::string url = WebRequest::FileUrl(dir / "doc.xml");
  EXPECT_NE(url.find("%20"), std::string::npos);
  auto request = WebRequest::Get(url);
  ASSERT_TRUE(WaitFor(request));
  EXPECT_EQ(request->result(), WebRequest::Result::Success) << request->error();
  EXPECT_EQ(request->text(), "<a/>");
  std::filesystem::remove_all(dir);
}

TEST_F(WebRequestTest, ALocalFileArrivesByTheNextFrameAndAPipeDoesNotHoldIt) {
  auto file = WebRequest::Get(WebRequest::FileUrl(Resources::AssetPath("remote/ads2018/allcomman.xml")));
  Frames(1);
  EXPECT_TRUE(file->IsDone());
  EXPECT_EQ(file->result(), WebRequest::Result::Success);

  const auto fifo = std::filesystem::temp_directory_path() / ("dm_net_fifo_" + std::to_string(::getpid()));
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a pipe to read blocks until a writer comes, so this read must not happen on the main
  // thread.
  auto pipe = WebRequest::Get(WebRequest::FileUrl(fifo));
  const auto start = std::chrono::steady_clock::now();
  Frames(3);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);
  EXPECT_FALSE(pipe->IsDone());
  // A writer lets the blocked read end, so shutdown can collect the transfer.
  { std::ofstream(fifo) << "<a/>"; }
  ASSERT_TRUE(WaitFor(pipe));
  std::filesystem::remove(fifo);
}

TEST_F(WebRequestTest, RelativeAddressesResolveAgainstTheirDocument) {
  // The document's own name is dropped, leaving /ads2018/, and ".." climbs to the root before
  // promo/a.png is added.
  EXPECT_EQ(WebRequest::ResolveUrl("https://cdn.test/ads2018/allcomman.xml", "../promo/a.png"),
            "https://cdn.test/promo/a.png");
  EXPECT_EQ(WebRequest::ResolveUrl("https://cdn.test/ads2018/allcomman.xml", "https://other.test/b.png"),
            "https://other.test/b.png");
  EXPECT_EQ(WebRequest::ResolveUrl("file:///srv/remote/x/doc.xml", "../../promo/c.png"), "file:///srv/promo/c.png");
}

TEST_F(WebRequestTest, ShutdownAbortsATransferThatIsStillRunning) {
  WebRequestSettings patient;
  // A minute, so the request's own timeout cannot be what ends the wait within three seconds.
  patient.totalTimeoutMs = 60000;
  auto request = WebRequest::Get(server.Url("/slow"), patient);
  Frames(2);
  const auto start = std::chrono::steady_clock::now();
  Engine::Shutdown();
  Engine::Init();
  const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(waited, 3.0) << "the slow answer was waited for instead of aborted";
  // An aborted request stays not done, even with a new engine up, so code polling IsDone must not
  // count on an end after shutdown.
  EXPECT_FALSE(request->IsDone());
}

}  // namespace
}  // namespace dm::test
