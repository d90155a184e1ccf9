#pragma once
// The guild web service stand-in (tools/guild-devserver) as a real child
// process of a test, and a plain HTTP call for talking to it or to fakes.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zwtest {

struct HttpAnswer {
  long status = 0;  // 0 when the request could not be sent
  std::string body;
  std::map<std::string, std::string> headers;  // names in lower case
};

// One request with libcurl, no redirects followed. `body`, when not empty, is
// sent as application/json.
HttpAnswer http_call(const std::string& method, const std::string& url, const std::string& body = "",
                     const std::vector<std::string>& headers = {});

class GuildDevServer {
 public:
  // Starts the stand-in with extra command-line flags and waits until it listens.
  explicit GuildDevServer(const std::vector<std::string>& flags = {});
  ~GuildDevServer();
  GuildDevServer(const GuildDevServer&) = delete;
  GuildDevServer& operator=(const GuildDevServer&) = delete;

  // Its base URL, e.g. "http://127.0.0.1:41234".
  const std::string& url() const { return url_; }

  // A /__control/ request, e.g. control("POST", "settings", {{"autoRedirect", true}});
  // answers the JSON the stand-in returned (throws when it is not 200).
  nlohmann::json control(const std::string& method, const std::string& what,
                         const nlohmann::json& body = nlohmann::json::object()) const;

 private:
  int pid_ = -1;
  std::string url_;
};

}  // namespace zwtest
