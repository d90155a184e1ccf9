/*
 * Accepts loopback connections on one thread and serves each on a thread of its own, which cuts
 * complete requests out of the byte stream, records them and passes them to the test's handler.
 * The handler's return value decides whether the connection stays open for the next request.
 * `mutex_` guards the recorded requests and the list of threads, while the atomic `stopping_` ends
 * each wait for input. Destruction sets that flag first and then joins the threads, so a handler
 * must return for it to finish.
 */
#include "loopback_http_server.hpp"

#include <ws2tcpip.h>

#include <charconv>
#include <string_view>

namespace zwwin {
namespace {

struct WinsockStarted {
  WinsockStarted() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
  }
};

// The function-local static runs WSAStartup once, even when several threads arrive here together.
void start_winsock() { static WinsockStarted started; }

// A listening socket on 127.0.0.1 and the port it got.
SOCKET listen_on_loopback(int& port, bool listen_too) {
  start_winsock();
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  // The zeroed address leaves port 0, which makes bind pick a free port; getsockname below reads
  // back which one.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  if (listen_too) listen(s, SOMAXCONN);
  int length = sizeof address;
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return s;
}

// Expects the head without its closing blank line and matches the header name in any case. A
// missing or non-numeric value gives 0, so the request counts as having no body.
std::size_t content_length(std::string_view head) {
  for (std::size_t at = 0; at < head.size();) {
    std::size_t end = head.find("\r\n", at);
    std::string_view line = head.substr(at, end - at);
    // The name with its colon is 15 characters; the size check keeps the comparison inside the
    // line.
    if (line.size() > 15 && _strnicmp(line.data(), "Content-Length:", 15) == 0) {
      std::string_view value = line.substr(15);
      while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
      std::size_t n = 0;
      std::from_chars(value.data(), value.data() + value.size(), n);
      return n;
    }
    // Without this break, npos + 2 would wrap round to 1 and the scan would start over.
    if (end == std::string_view::npos) break;
    at = end + 2;
  }
  return 0;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
  listener_ = listen_on_loopback(port_, true);
  // Started last, because the new thread uses the listener and the handler at once.
  acceptor_ = std::thread([this] { accept_loop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  stopping_ = true;
  // Once the acceptor has ended, no thread can be added and the listener is no longer in use.
  acceptor_.join();
  closesocket(listener_);
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    // The threads are taken out under the lock but joined without it, since `serve` needs the same
    // mutex to record a request.
    threads.swap(threads_);
  }
  for (auto& t : threads) t.join();
}

std::string LoopbackHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LoopbackHttpServer::send_all(SOCKET client, const std::string& bytes) {
  for (std::size_t sent = 0; sent < bytes.size();) {
    // send may take only part of the bytes, so the loop continues from the first unsent one; an
    // error or timeout drops the rest silently.
    int n = send(client, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

// Winsock under Wine does not always wake a blocked accept or recv when
// another thread closes or shuts down the socket, so both wait in short slices
// and look at `stopping_`: true once `s` is readable, false when stopping or
// on an error.
bool LoopbackHttpServer::wait_readable(SOCKET s) {
  while (!stopping_) {
    // select overwrites the set, so it is filled again for each 50 ms slice.
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(s, &readable);
    timeval slice{0, 50'000};
    int ready = select(0, &readable, nullptr, nullptr, &slice);
    if (ready < 0) return false;
    if (ready > 0) return true;
  }
  return false;
}

void LoopbackHttpServer::accept_loop() {
  while (wait_readable(listener_)) {
    SOCKET client = accept(listener_, nullptr, nullptr);
    if (client == INVALID_SOCKET) return;
    // A client that stops reading must not hold an answer's send forever.
    DWORD send_limit_ms = 5000;
    setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&send_limit_ms), sizeof send_limit_ms);
    ++connections_;
    std::lock_guard lock(mutex_);
    threads_.emplace_back([this, client] { serve(client); });
  }
}

int LoopbackHttpServer::receive(SOCKET client, char* buffer, int size) {
  return wait_readable(client) ? recv(client, buffer, size, 0) : -1;
}

void LoopbackHttpServer::serve(SOCKET client) {
  std::string pending;
  char buffer[16384];
  for (bool open = true; open;) {
    std::size_t head_end;
    while ((head_end = pending.find("\r\n\r\n")) == std::string::npos) {
      int n = receive(client, buffer, sizeof buffer);
      if (n <= 0) {
        closesocket(client);
        return;
      }
      pending.append(buffer, static_cast<std::size_t>(n));
    }
    // A 60-byte head with Content-Length: 5 gives 60 + 4 + 5 = 69 bytes, the 4 being the blank
    // line's \r\n\r\n.
    const std::size_t total = head_end + 4 + content_length(std::string_view(pending).substr(0, head_end));
    while (pending.size() < total) {
      int n = receive(client, buffer, sizeof buffer);
      if (n <= 0) {
        closesocket(client);
        return;
      }
      pending.append(buffer, static_cast<std::size_t>(n));
    }
    std::string request = pending.substr(0, total);
    // Bytes beyond this request stay in `pending` as the start of the next one.
    pending.erase(0, total);
    {
      // Recorded before the handler answers, so a client that has its answer finds the request in
      // `requests()`. The lock ends before the call, which lets a handler use `requests()` itself.
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    open = handler_(client, request);
  }
  shutdown(client, SD_SEND);
  closesocket(client);
}

int closed_port() {
  int port = 0;
  SOCKET s = listen_on_loopback(port, false);
  closesocket(s);
  return port;
}

}  // namespace zwwin
