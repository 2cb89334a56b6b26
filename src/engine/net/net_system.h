// NetSystem: runs web requests on background threads with libcurl and hands every finished
// result to its request at the start of a frame, on the main thread (a local file by the next
// frame start, so runs on bundled files repeat exactly). The running engine owns it (made on
// first use); at shutdown it aborts what is still running and waits for it.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/net/web_request.h"

namespace dm {

class NetSystem final : public EngineSystem {
 public:
  static NetSystem& Get();
  struct Transfer;  // one background transfer (net_system.cpp)

  void Start(const std::shared_ptr<WebRequest>& request);
  // Requests whose transfer has not been handed over yet.
  int pending() const;

  void OnFrameStart() override;
  void OnShutdown() override;

  ~NetSystem() override;

 private:
  friend class Engine;
  NetSystem();
  static void Run(Transfer& transfer);
  void Deliver(Transfer& transfer);
  void JoinAll();

  std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace dm
