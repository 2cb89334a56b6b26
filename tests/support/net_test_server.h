// NetTestServer: a real HTTP server on 127.0.0.1 (a free port) for the tests of web requests
// and the configuration reader: good documents, a 404, a slow answer, one that never comes,
// a huge one, redirects, and any documents a test serves.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/resources.h"

namespace dm::test {

// Runs an HTTP server on its own thread for as long as the object lives. The constructor registers
// the routes, binds a port and returns once the server is running, so a test can ask for a URL
// straight away. Handlers run on the server's threads while the test calls Serve and reads counts,
// so the maps share a mutex and the plain counter and stop flag are atomic. The destructor
// releases hanging handlers, then stops the server and joins the thread.
class NetTestServer {
 public:
  static constexpr const char* kDocument = "<?xml version=\"1.0\"?><GameData/>";
  // A client with a shorter time limit gives up on /slow; one with a longer limit gets the normal
  // document.
  static constexpr int kSlowMs = 1500;

  NetTestServer() {
    server_.Get("/doc.xml", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      res.set_content(kDocument, "application/xml");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      std::this_thread::sleep_for(std::chrono::milliseconds(kSlowMs));
      res.set_content(kDocument, "application/xml");
    });
    server_.Get("/huge", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      // 3 MiB (3,145,728 bytes) sent with its length declared, so a client can refuse it from the
      // header.
      res.set_content(std::string(3u << 20, 'x'), "application/xml");
    });
    server_.Get("/huge-chunked", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      // The same size without a declared length, so a client has to count as it reads. The library
      // calls this again with the growing offset: 48 blocks of 65,536 bytes reach 3 MiB, and the
      // next call ends the body.
      res.set_chunked_content_provider("application/xml", [](size_t offset, httplib::DataSink& sink) {
        if (offset >= (3u << 20)) {
          sink.done();
          return true;
        }
        const std::string block(64 * 1024, 'y');
        return sink.write(block.data(), block.size());
      });
    });
    // Never answers until the server stops: a fetch that hangs.
    server_.Get(R"(/hang/.*)", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      res.status = 503;
    });
    server_.Get("/moved", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      res.set_redirect("/doc.xml");
    });
    server_.Get("/loop", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      // Redirects to itself, so it ends only when the client limits its redirects.
      res.set_redirect("/loop");
    });
    server_.Get("/to-file", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      // Points from http to a file URL, for checking how a client treats a redirect that changes
      // the scheme.
      res.set_redirect("file:///etc/hostname");
    });
    server_.Get("/picture.png", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      res.set_content(ReadAsset("promo/menu_ad.png"), "image/png");
    });
    // Anything set with Serve: documents of the configuration tests.
    server_.Get(R"(/served/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      ++hits_;
      std::lock_guard<std::mutex> lock(mutex_);
      // Counted before the lookup, so a request answered with 404 shows up in hitsOf as well.
      ++pathHits_[req.matches[1]];
      auto it = served_.find(req.matches[1]);
      if (it == served_.end()) {
        res.status = 404;
        return;
      }
      res.set_content(it->second, "application/octet-stream");
    });
    // Binding happens before the thread starts, so the port is known to Url and connections have a
    // socket to reach.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~NetTestServer() {
    // Must come before the join: a /hang handler loops until this flag is set, and the server
    // thread could not finish while one is still running.
    stopping_ = true;
    server_.stop();
    thread_.join();
  }

  // The path needs its leading slash, as it is put directly behind the port number.
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // Serves BODY at /served/NAME (set up before requests are made).
  void Serve(const std::string& name, std::string body) {
    std::lock_guard<std::mutex> lock(mutex_);
    served_[name] = std::move(body);
  }
  int hits() const { return hits_; }
  int hitsOf(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = pathHits_.find(name);
    return it == pathHits_.end() ? 0 : it->second;
  }
  static std::string ReadAsset(const std::string& relative) {
    // An asset that cannot be read becomes an empty string, so /picture.png would answer with an
    // empty body and not an error.
    return Resources::ReadFile(Resources::AssetPath(relative)).value_or("");
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<int> hits_{0};
  std::atomic<bool> stopping_{false};
  std::map<std::string, std::string> served_;
  std::map<std::string, int> pathHits_;
  mutable std::mutex mutex_;
};

}  // namespace dm::test
