// Starting requests and checking addresses; the transfers themselves are NetSystem's.
#include "engine/net/web_request.h"

#include <algorithm>
#include <atomic>
#include <cctype>

#include <curl/curl.h>

#include "engine/core/application.h"
#include "engine/core/settings.h"
#include "engine/net/net_system.h"

namespace dm {

namespace {
// Creates WebRequest objects and prepares what they need: a checked, resolved or escaped address
// and a set of limits. The four Get and GetTexture overloads all end in Start, which gives
// NetSystem the same shared object it returns to the caller; the overloads without settings read
// DefaultSettings first, so a changed setting applies to the next request. The address helpers
// work on strings alone and start no transfer.
std::shared_ptr<WebRequest> Start(const std::string& url, WebRequest::Kind kind, const WebRequestSettings& settings) {
  auto request = std::make_shared<WebRequest>(url, kind, settings);
  NetSystem::Get().Start(request);
  return request;
}
}  // namespace

WebRequest::WebRequest(std::string url, Kind kind, WebRequestSettings settings)
    : url_(std::move(url)), kind_(kind), settings_(settings), abort_(std::make_shared<WebRequestAbort>()) {}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url) { return Get(url, DefaultSettings()); }

std::shared_ptr<WebRequest> WebRequest::GetTexture(const std::string& url) { return GetTexture(url, DefaultSettings()); }

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, const WebRequestSettings& settings) {
  return Start(url, Kind::Text, settings);
}

std::shared_ptr<WebRequest> WebRequest::GetTexture(const std::string& url, const WebRequestSettings& settings) {
  return Start(url, Kind::Picture, settings);
}

bool WebRequest::IsFetchableUrl(const std::string& url) {
  std::string scheme = Application::UrlScheme(url);
  if (scheme != "http" && scheme != "https" && scheme != "file") return false;
  // The byte is taken as unsigned char because a signed one would make UTF-8 bytes negative, and
  // they would then fail the test for control characters.
  return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

WebRequestSettings WebRequest::DefaultSettings() {
  WebRequestSettings s;
  s.connectTimeoutMs = Settings::GetInt("net_connect_timeout_ms", static_cast<int>(s.connectTimeoutMs));
  s.totalTimeoutMs = Settings::GetInt("net_timeout_ms", static_cast<int>(s.totalTimeoutMs));
  int maxBytes = Settings::GetInt("net_max_bytes", static_cast<int>(s.maxBytes));
  // Zero or a negative setting keeps the struct's limit; converted to size_t, -1 would become an
  // enormous limit.
  if (maxBytes > 0) s.maxBytes = static_cast<std::size_t>(maxBytes);
  return s;
}

std::string WebRequest::ResolveUrl(const std::string& base, const std::string& ref) {
  CURLU* u = curl_url();
  if (!u) return "";
  std::string out;
  // Setting a relative address over an absolute one resolves it against that one.
  if (curl_url_set(u, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
      curl_url_set(u, CURLUPART_URL, ref.c_str(), 0) == CURLUE_OK) {
    // curl allocates this string, so it is copied into out and released with curl_free.
    char* full = nullptr;
    if (curl_url_get(u, CURLUPART_URL, &full, 0) == CURLUE_OK && full) {
      out = full;
      curl_free(full);
    }
  }
  curl_url_cleanup(u);
  return out;
}

std::string WebRequest::FileUrl(const std::filesystem::path& path) {
  std::string p = std::filesystem::absolute(path).lexically_normal().generic_string();
  std::string out = "file://";
  static const char* kHex = "0123456789ABCDEF";
  for (unsigned char c : p) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High four bits first, then the low four: a blank, 0x20, becomes "%20", and '#', 0x23,
      // becomes "%23" instead of starting a fragment.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Only raises the flag and returns without waiting; result_ is untouched here.
void WebRequest::Abort() { abort_->requested = true; }

}  // namespace dm
