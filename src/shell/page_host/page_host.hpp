#pragma once
// The page served over loopback to a browser window, for a Windows without
// the web-view runtime. The page's files, its commands (POST, answered with
// the channel's envelope) and its events (Server-Sent Events) share one
// address, http://127.0.0.1:PORT/SECRET/, with a secret made per launch; see
// page_request_rules.hpp for what is refused. Every response carries the
// page's content security policy. One thread per connection.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "app/commands.hpp"
#include "common/embedded.hpp"
#include "common/json.hpp"
#include "common/result.hpp"
#include "shell/page_host/page_request_rules.hpp"

namespace zw {

class PageHost final : public EventSink {
 public:
  // Answers one call with the channel's envelope text; callable once, from any thread.
  using Reply = std::function<void(std::string envelope)>;
  struct Options {
    std::span<const EmbeddedFile> files;
    // A message from the page ({"command": ..., "args": ...}, any JSON the
    // page sent); called on a connection thread.
    std::function<void(Json message, Reply reply)> on_call;
    // The number of pages holding the event stream open, after it changed
    // (a connection thread).
    std::function<void(int pages)> on_pages_changed;
    // One line per refused request (a connection thread).
    std::function<void(const std::string& line)> log;
  };

  // Listens on 127.0.0.1 at a port the system chooses, with a fresh secret.
  static Result<std::unique_ptr<PageHost>> start(Options options);
  ~PageHost() override;  // stops listening, ends every connection and joins its thread

  const PageHostAddress& address() const;
  int connected_pages() const;

  // Sends one event to every page holding the event stream open (any thread).
  void emit(std::string_view name, const Json& payload) override;

 private:
  PageHost();
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace zw
