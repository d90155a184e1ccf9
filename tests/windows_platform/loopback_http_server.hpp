#pragma once
// A small HTTP server on Winsock at 127.0.0.1 (a port the system picks), whose
// answers the test scripts byte by byte: whole answers, answers cut short,
// silence. It keeps connections open between requests as real servers do.
#include <winsock2.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zwwin {

class LoopbackHttpServer {
 public:
  // Called for each request with its raw text (head and body). It writes the
  // answer with `send_all`; returning false closes the connection afterwards.
  using Handler = std::function<bool(SOCKET client, const std::string& request)>;

  explicit LoopbackHttpServer(Handler handler);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& path) const;
  std::vector<std::string> requests() const;
  int connections() const { return connections_; }

  static void send_all(SOCKET client, const std::string& bytes);

 private:
  void accept_loop();
  void serve(SOCKET client);
  int receive(SOCKET client, char* buffer, int size);
  bool wait_readable(SOCKET s);

  Handler handler_;
  SOCKET listener_ = INVALID_SOCKET;
  int port_ = 0;
  std::atomic<int> connections_{0};
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::vector<std::thread> threads_;
  std::thread acceptor_;
};

// A port on 127.0.0.1 where nothing listens.
int closed_port();

}  // namespace zwwin
