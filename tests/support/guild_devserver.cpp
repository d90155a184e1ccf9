/*
 * Runs the guild-devserver program as a child process and talks to it over HTTP. The constructor
 * forks it and takes the base URL from the first line it prints; control() builds its requests on
 * that URL, and the destructor ends and reaps the child. http_call is independent of the class and
 * works with any URL. It reports a failed transfer as status 0, whereas control() turns every
 * status but 200 into an exception.
 */
#include "support/guild_devserver.hpp"

#include <cctype>
#include <csignal>
#include <stdexcept>

#include <curl/curl.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zwtest {
namespace {

// libcurl may deliver one body in several pieces, hence the append. Returning any other count than
// the one received would make it abort the transfer.
size_t collect(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// Called for each header line, the status line included; "HTTP/1.1 200 OK" has no colon and is
// passed over. "Location: /a\r\n" is stored as "location" with the value "/a", and a repeated
// header keeps its last value.
size_t collect_header(char* data, size_t size, size_t count, void* target) {
  std::string line(data, size * count);
  auto colon = line.find(':');
  if (colon != std::string::npos) {
    std::string name = line.substr(0, colon);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
    (*static_cast<std::map<std::string, std::string>*>(target))[name] = value;
  }
  return size * count;
}

std::string server_path() { return std::string(ZW_BUILD_DIR) + "/tools/guild-devserver/guild-devserver"; }

}  // namespace

HttpAnswer http_call(const std::string& method, const std::string& url, const std::string& body,
                     const std::vector<std::string>& headers) {
  HttpAnswer answer;
  CURL* easy = curl_easy_init();
  curl_slist* list = nullptr;
  for (const auto& h : headers) list = curl_slist_append(list, h.c_str());
  if (!body.empty()) list = curl_slist_append(list, "Content-Type: application/json");
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  // Keeps libcurl from using signals for its timeouts, which would be unsuitable in a process with
  // several threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT, 60L);
  curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
  // Set even for an empty body, so that a POST has a defined length of 0. libcurl keeps only the
  // pointer, so `body` must live until the transfer ends.
  if (method == "POST") curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &answer.body);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &collect_header);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &answer.headers);
  if (curl_easy_perform(easy) == CURLE_OK) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &answer.status);
  curl_slist_free_all(list);
  curl_easy_cleanup(easy);
  return answer;
}

GuildDevServer::GuildDevServer(const std::vector<std::string>& flags) {
  std::vector<std::string> argv{server_path()};
  argv.insert(argv.end(), flags.begin(), flags.end());
  std::vector<char*> args;
  // Takes pointers into the strings of `argv`, so this must come after its last insertion, which
  // could move them.
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);

  int out[2];
  // Both ends close at exec, but the copy that dup2 makes on standard output stays open. When the
  // server exits, the read below therefore sees the end of the output.
  if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives a crashed test
    ::dup2(out[1], STDOUT_FILENO);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(out[1]);
  // The first line on its standard output is the base URL. A stand-in that
  // fails closes its output at once; one that signs a large release first may
  // take a while on a busy machine, so only a hung one meets this bound.
  std::string line;
  pollfd pfd{out[0], POLLIN, 0};
  // The 90 seconds apply to each wait, so they start again whenever some output arrives.
  while (line.find('\n') == std::string::npos && ::poll(&pfd, 1, 90'000) > 0) {
    char buf[256];
    ssize_t n = ::read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    line.append(buf, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  if (line.find('\n') == std::string::npos) {
    throw std::runtime_error("guild-devserver did not start: " + server_path());
  }
  url_ = line.substr(0, line.find('\n'));
}

// Waiting after the signal reaps the child and ensures that the server is gone when the destructor
// returns.
GuildDevServer::~GuildDevServer() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
}

nlohmann::json GuildDevServer::control(const std::string& method, const std::string& what,
                                       const nlohmann::json& body) const {
  // `body` is used for POST only; with other methods it is ignored.
  auto answer = http_call(method, url_ + "/__control/" + what, method == "POST" ? body.dump() : "");
  if (answer.status != 200) {
    throw std::runtime_error("control " + what + " answered " + std::to_string(answer.status) + ": " + answer.body);
  }
  return nlohmann::json::parse(answer.body);
}

}  // namespace zwtest
