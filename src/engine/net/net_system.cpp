// Background transfers on libcurl, one thread each, handed over at the start of a frame.
#include "engine/net/net_system.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <mutex>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/net/picture_header.h"

namespace dm {

// What a worker thread owns until it sets `finished`; the main thread reads it only after.
struct NetSystem::Transfer {
  std::shared_ptr<WebRequest> request;
  std::shared_ptr<WebRequestAbort> abort;
  std::string url;
  WebRequestSettings settings;
  std::thread thread;
  std::atomic<bool> finished{false};
  WebRequest::Result result = WebRequest::Result::InProgress;
  std::string error;
  long responseCode = 0;
  std::string body;
  bool tooLarge = false;
  bool local = false;  // a file: address
};

namespace {
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<NetSystem::Transfer*>(user);
  const size_t n = size * count;
  if (t->body.size() + n > t->settings.maxBytes) {
    t->tooLarge = true;
    return 0;  // curl stops with a write error
  }
  t->body.append(data, n);
  return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<NetSystem::Transfer*>(user);
  return t->abort->requested.load() ? 1 : 0;
}

constexpr std::chrono::milliseconds kLocalWait{500};
constexpr std::chrono::milliseconds kShutdownWait{2000};

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

NetSystem& NetSystem::Get() { return Engine::Get().System<NetSystem>(); }

NetSystem::NetSystem() { InitCurlOnce(); }

NetSystem::~NetSystem() { JoinAll(); }

void NetSystem::Start(const std::shared_ptr<WebRequest>& request) {
  auto t = std::make_unique<Transfer>();
  t->request = request;
  t->abort = request->abort_;
  t->url = request->url_;
  t->settings = request->settings_;
  if (!WebRequest::IsFetchableUrl(t->url)) {
    t->result = WebRequest::Result::ConnectionError;
    t->error = "only http, https and file addresses are fetched";
    t->finished = true;
  } else {
    t->local = t->url.size() >= 5 && (t->url.compare(0, 5, "file:") == 0 || t->url.compare(0, 5, "FILE:") == 0);
    Transfer* raw = t.get();
    t->thread = std::thread([raw] {
      Run(*raw);
      raw->finished.store(true, std::memory_order_release);
    });
  }
  transfers_.push_back(std::move(t));
}

void NetSystem::Run(Transfer& t) {
  CURL* curl = curl_easy_init();
  if (!curl) {
    t.result = WebRequest::Result::ConnectionError;
    t.error = "the web request library could not start";
    return;
  }
  curl_easy_setopt(curl, CURLOPT_URL, t.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
  // A server may send us on to another web address, never to a local file.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, t.settings.maxRedirects);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, t.settings.connectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, t.settings.totalTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.settings.maxBytes));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals: we are on a thread
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Dustmark/0.1");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  char message[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);

  const CURLcode rc = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &t.responseCode);
  curl_easy_cleanup(curl);

  if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
    t.result = WebRequest::Result::DataError;
    t.error = Str("the answer is larger than ", t.settings.maxBytes, " bytes");
    t.body.clear();
  } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
    t.result = WebRequest::Result::ConnectionError;
    t.error = "aborted";
    t.body.clear();
  } else if (rc != CURLE_OK) {
    t.result = WebRequest::Result::ConnectionError;
    t.error = message[0] ? message : curl_easy_strerror(rc);
    t.body.clear();
  } else if (t.responseCode >= 400) {
    t.result = WebRequest::Result::ProtocolError;
    t.error = Str("HTTP/1.1 ", t.responseCode);
  } else {
    t.result = WebRequest::Result::Success;
  }
}

void NetSystem::Deliver(Transfer& t) {
  if (t.thread.joinable()) t.thread.join();
  WebRequest& r = *t.request;
  r.responseCode_ = t.responseCode;
  r.error_ = std::move(t.error);
  r.body_ = std::move(t.body);
  WebRequest::Result result = t.result;
  if (result == WebRequest::Result::Success && r.kind_ == WebRequest::Kind::Picture) {
    // A few hundred kilobytes can claim a picture of gigabytes: ask the header first.
    const auto size = ReadPictureSize(r.body_);
    const int side = r.settings_.maxPictureSide;
    if (size && (size->width > side || size->height > side)) {
      r.error_ = Str("the picture is ", size->width, "x", size->height, ", larger than ", side, " pixels a side");
      r.result_ = WebRequest::Result::DataError;
      return;
    }
    r.texture_ = Texture::LoadFromMemory(r.body_.data(), r.body_.size(), r.url_);
    if (!r.texture_) {
      result = WebRequest::Result::DataError;
      r.error_ = "the answer is not a picture";
    }
  }
  r.result_ = result;  // last: IsDone() turns true with everything in place
}

void NetSystem::OnFrameStart() {
  // Collect first, then hand over: a routine resumed later may start a request, which appends.
  std::vector<std::unique_ptr<Transfer>> ready;
  for (auto& t : transfers_) {
    // A local file is read by the next frame, however busy the machine: runs on bundled
    // documents then go the same way every time. A file that never ends (a pipe) is left to
    // the background after a short wait instead of holding the frame.
    if (t->local) {
      const auto end = std::chrono::steady_clock::now() + kLocalWait;
      while (!t->finished.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      t->local = false;
    }
    if (t->finished.load(std::memory_order_acquire)) ready.push_back(std::move(t));
  }
  std::erase(transfers_, nullptr);
  for (auto& t : ready) Deliver(*t);
}

int NetSystem::pending() const { return static_cast<int>(transfers_.size()); }

void NetSystem::JoinAll() {
  for (auto& t : transfers_) t->abort->requested = true;
  // curl notices the abort within its progress calls; only a read stuck in the system (a
  // pipe nobody writes) outlasts the wait, and is left behind rather than holding the quit.
  const auto end = std::chrono::steady_clock::now() + kShutdownWait;
  for (auto& t : transfers_) {
    while (!t->finished.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (t->finished.load(std::memory_order_acquire)) {
      if (t->thread.joinable()) t->thread.join();
    } else {
      Log::Warning(Str("A web request for '", t->url, "' did not stop; it is left running."));
      t->thread.detach();
      (void)t.release();  // the detached thread still writes into it
    }
  }
  transfers_.clear();
}

void NetSystem::OnShutdown() { JoinAll(); }

}  // namespace dm
