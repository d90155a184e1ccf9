#include "shell/page_host/page_host.hpp"

#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "app/page_assets.hpp"
#include "shell/page_host/http_request.hpp"
#include "shell/page_host/page_response.hpp"
#include "shell/page_host/stream_socket.hpp"
#include "sync/auth/pkce.hpp"

namespace zw {
namespace {

namespace net = stream_socket;

// A browser keeps a handful of connections; more than this are closed at once.
constexpr std::size_t kMaxConnections = 48;
// An idle keep-alive connection is closed after this long; an event stream
// sends a comment this often, so a page that went away is noticed.
constexpr std::chrono::seconds kIdleLimit{30};
// A page that does not take its bytes within this long is dropped.
constexpr std::chrono::seconds kSendLimit{10};
// 32 random bytes: the page key's part of the address.
constexpr std::size_t kSecretBytes = 32;

// The answer of one command call, handed from whichever thread answers to the
// connection thread that waits for it. Shared, so an answer arriving after
// the host stopped lands safely.
struct PendingAnswers {
  std::mutex mutex;
  std::condition_variable changed;
  bool stopping = false;
};

struct Connection {
  net::Socket socket = net::kNone;
  std::thread thread;
  std::atomic<bool> done{false};
};

}  // namespace

struct PageHost::Parts {
  Options options;
  PageHostAddress address;
  net::Socket listener = net::kNone;
  std::thread acceptor;
  std::shared_ptr<PendingAnswers> pending = std::make_shared<PendingAnswers>();

  std::mutex connections_mutex;
  std::list<Connection> connections;
  bool stopping = false;

  // Event streams: the sockets of pages holding one open.
  mutable std::mutex streams_mutex;
  std::vector<net::Socket> streams;

  void log(const std::string& line) const {
    if (options.log) options.log(line);
  }

  void accept_loop() {
    for (;;) {
      auto accepted = net::accept_connection(listener);
      if (!accepted) return;  // the listener was closed
      std::lock_guard lock(connections_mutex);
      if (stopping) {
        net::close(*accepted);
        return;
      }
      reap_finished();
      if (connections.size() >= kMaxConnections) {
        net::close(*accepted);
        continue;
      }
      net::set_timeouts(*accepted, kIdleLimit, kSendLimit);
      Connection& connection = connections.emplace_back();
      connection.socket = *accepted;
      connection.thread = std::thread([this, &connection] {
        serve(connection.socket);
        connection.done = true;
      });
    }
  }

  // Joins and forgets the connections that ended (connections_mutex held).
  void reap_finished() {
    for (auto it = connections.begin(); it != connections.end();) {
      if (!it->done) {
        ++it;
        continue;
      }
      it->thread.join();
      net::close(it->socket);
      it = connections.erase(it);
    }
  }

  // Serves requests on one connection until it closes, idles out or asks to close.
  void serve(net::Socket socket) {
    std::string buffer;
    char chunk[8192];
    for (;;) {
      auto parsed = parse_http_request(buffer);
      if (std::holds_alternative<RequestIncomplete>(parsed)) {
        std::size_t count = 0;
        if (net::receive(socket, chunk, sizeof chunk, count) != net::Received::data) return;
        buffer.append(chunk, count);
        continue;
      }
      if (auto* refused = std::get_if<RequestRefused>(&parsed)) {
        net::send_all(socket, refusal_response(refused->status, "bad request", false));
        return;
      }
      auto& read = std::get<RequestRead>(parsed);
      buffer.erase(0, read.used);
      if (!answer(socket, read.request)) return;
    }
  }

  // Answers one request; false when the connection is to end.
  bool answer(net::Socket socket, const HttpRequest& request) {
    const bool keep = request.keep_alive;
    auto route = route_page_request(request, address);
    if (auto* refused = std::get_if<RefuseRequest>(&route)) {
      // A browser asks for the site's icon at the root on every page load,
      // without the key: refused like any other, but not worth a log line.
      if (request.path() != "/favicon.ico") {
        log("page host: refused " + request.method + " (" + std::to_string(refused->status) + " " + refused->reason + ")");
      }
      return net::send_all(socket, refusal_response(refused->status, refused->reason, keep)) && keep;
    }
    if (auto* file = std::get_if<ServePageFile>(&route)) {
      auto asset = find_page_asset(options.files, file->path);
      if (!asset) return net::send_all(socket, refusal_response(404, "not found", keep)) && keep;
      return net::send_all(socket, asset_response(*asset, request.method == "HEAD", keep)) && keep;
    }
    if (std::holds_alternative<RunPageCommand>(route)) {
      auto message = parse_json(request.body);
      if (!message) return net::send_all(socket, refusal_response(400, "the body is not JSON", keep)) && keep;
      auto envelope = run_call(std::move(*message));
      if (!envelope) return false;  // the host is stopping
      return net::send_all(socket, json_response(*envelope, keep)) && keep;
    }
    stream_events(socket);
    return false;
  }

  // Hands the call on and waits for its answer (or the host's end).
  std::optional<std::string> run_call(Json message) {
    auto shared = pending;
    auto answer = std::make_shared<std::optional<std::string>>();
    options.on_call(std::move(message), [shared, answer](std::string envelope) {
      std::lock_guard lock(shared->mutex);
      if (!answer->has_value()) *answer = std::move(envelope);
      shared->changed.notify_all();
    });
    std::unique_lock lock(shared->mutex);
    shared->changed.wait(lock, [&] { return answer->has_value() || shared->stopping; });
    return *answer;
  }

  // Keeps the event stream open until the page goes away; events are written
  // by emit() on the emitting thread, this thread only watches for the end.
  void stream_events(net::Socket socket) {
    if (!net::send_all(socket, event_stream_head())) return;
    int pages = 0;
    {
      std::lock_guard lock(streams_mutex);
      streams.push_back(socket);
      pages = static_cast<int>(streams.size());
    }
    if (options.on_pages_changed) options.on_pages_changed(pages);
    char chunk[512];
    for (;;) {
      std::size_t count = 0;
      auto received = net::receive(socket, chunk, sizeof chunk, count);
      if (received == net::Received::closed) break;
      if (received == net::Received::timed_out) {
        std::lock_guard lock(streams_mutex);
        if (!net::send_all(socket, ": keep-alive\n\n")) break;
      }
    }
    {
      std::lock_guard lock(streams_mutex);
      std::erase(streams, socket);
      pages = static_cast<int>(streams.size());
    }
    if (options.on_pages_changed) options.on_pages_changed(pages);
  }

  void stop() {
    {
      std::lock_guard lock(connections_mutex);
      stopping = true;
    }
    net::shut_down(listener);
    net::close(listener);
    if (acceptor.joinable()) acceptor.join();
    {
      std::lock_guard lock(pending->mutex);
      pending->stopping = true;
      pending->changed.notify_all();
    }
    std::lock_guard lock(connections_mutex);
    std::vector<bool> closed;
    for (Connection& connection : connections) closed.push_back(net::interrupt(connection.socket));
    std::size_t i = 0;
    for (Connection& connection : connections) {
      connection.thread.join();
      if (!closed[i++]) net::close(connection.socket);
    }
    connections.clear();
  }
};

PageHost::PageHost() : parts_(std::make_unique<Parts>()) {}

PageHost::~PageHost() { parts_->stop(); }

Result<std::unique_ptr<PageHost>> PageHost::start(Options options) {
  auto listener = net::listen_on_loopback();
  if (!listener) return fail("the page host could not listen: " + listener.error());
  auto port = net::local_port(*listener);
  if (!port) {
    net::close(*listener);
    return fail("the page host could not listen: " + port.error());
  }
  std::unique_ptr<PageHost> host(new PageHost());
  Parts& parts = *host->parts_;
  parts.options = std::move(options);
  parts.listener = *listener;
  parts.address = PageHostAddress{*port, random_token(kSecretBytes)};
  parts.acceptor = std::thread([&parts] { parts.accept_loop(); });
  return host;
}

const PageHostAddress& PageHost::address() const { return parts_->address; }

int PageHost::connected_pages() const {
  std::lock_guard lock(parts_->streams_mutex);
  return static_cast<int>(parts_->streams.size());
}

void PageHost::emit(std::string_view name, const Json& payload) {
  const std::string frame = event_frame(name, payload);
  std::lock_guard lock(parts_->streams_mutex);
  for (net::Socket socket : parts_->streams) {
    // A page that cannot take the event is ended; its thread then forgets it.
    if (!net::send_all(socket, frame)) net::shut_down(socket);
  }
}

}  // namespace zw
