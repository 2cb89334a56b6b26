// WebRequest: one GET of a text document or a picture by address. The transfer runs in the
// background; its result is handed over on the main thread at the start of a frame, so a
// routine can `co_await request` and read the result without locks.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace dm {

// Set by Abort(); the background transfer reads it while it runs.
struct WebRequestAbort {
  std::atomic<bool> requested{false};
};

struct WebRequestSettings {
  long connectTimeoutMs = 5000;        // to reach the server
  long totalTimeoutMs = 10000;         // for the whole transfer, redirects included
  std::size_t maxBytes = 2u << 20;     // a longer body is cut off and reported as an error
  long maxRedirects = 3;               // http and https targets only, never file:
  int maxPictureSide = 4096;           // pixels; a picture that says it is larger is not decoded
};

class WebRequest {
 public:
  enum class Kind { Text, Picture };
  enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataError };

  // Starts a GET at once. Only http, https and file addresses are fetched; any other
  // address ends with a ConnectionError at the next frame without a transfer.
  // Without SETTINGS the request uses DefaultSettings().
  static std::shared_ptr<WebRequest> Get(const std::string& url);
  static std::shared_ptr<WebRequest> Get(const std::string& url, const WebRequestSettings& settings);
  // The same, decoding the body into a picture on the main thread when it arrives.
  static std::shared_ptr<WebRequest> GetTexture(const std::string& url);
  static std::shared_ptr<WebRequest> GetTexture(const std::string& url, const WebRequestSettings& settings);
  // Whether an address is one this class fetches (scheme http, https or file, no control
  // characters or blanks).
  static bool IsFetchableUrl(const std::string& url);
  // REF read against the address BASE it was found in: an absolute address stays as it is,
  // a relative one ("../pictures/a.png") is resolved the way a browser resolves a link.
  // "" when the two make no address.
  static std::string ResolveUrl(const std::string& base, const std::string& ref);
  // The file: address of a local PATH (made absolute; blanks and other unsafe bytes escaped).
  static std::string FileUrl(const std::filesystem::path& path);
  // The defaults for requests that pass none: the settings "net_connect_timeout_ms",
  // "net_timeout_ms" and "net_max_bytes" over the struct's values.
  static WebRequestSettings DefaultSettings();

  // True once the result is in (on the main thread, at the start of a frame).
  bool IsDone() const { return result_ != Result::InProgress; }
  Result result() const { return result_; }
  // Empty on success; otherwise what went wrong, for the log.
  const std::string& error() const { return error_; }
  long responseCode() const { return responseCode_; }
  const std::string& url() const { return url_; }
  Kind kind() const { return kind_; }
  const std::string& text() const { return body_; }
  // Picture requests: the decoded picture, or null when the body was not a picture.
  const TexturePtr& texture() const { return texture_; }

  // Asks the background transfer to stop; the request then ends with an error.
  void Abort();

  WebRequest(std::string url, Kind kind, WebRequestSettings settings);

 private:
  friend class NetSystem;
  std::string url_;
  Kind kind_;
  WebRequestSettings settings_;
  Result result_ = Result::InProgress;
  std::string error_;
  long responseCode_ = 0;
  std::string body_;
  TexturePtr texture_;
  std::shared_ptr<WebRequestAbort> abort_;
};

}  // namespace dm
