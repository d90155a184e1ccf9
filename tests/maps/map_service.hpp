#pragma once
// A small stand-in for the guild service's map endpoint and for picture hosts,
// on 127.0.0.1 at a port the system chose: real HTTP through cpp-httplib, with
// the service's bearer check, failures and redirects, and a log of what was
// asked.
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace zwtest {

struct SeenRequest {
  std::string path;    // decoded path
  std::string target;  // path and query as sent
  bool authorization = false;
};

class MapService {
 public:
  static constexpr const char* kToken = "map-test-token";

  MapService();
  ~MapService();
  MapService(const MapService&) = delete;
  MapService& operator=(const MapService&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // GET /api/companion/map?plan=P&section=S&step=N answers, with a current
  // bearer token, `svg` for the map "P/S/N", else a 1600 x 900 drawing filled
  // with a colour of its own. A status other than 200 is sent with a text body.
  void set_map(const std::string& plan_section_step, std::string svg, int status = 200);
  // Any other GET of `path`: these bytes, or a redirect to `location`.
  void set_file(const std::string& path, std::string bytes, int status = 200);
  void set_redirect(const std::string& path, const std::string& location);
  // A body that never ends.
  void set_endless(const std::string& path);

  std::vector<SeenRequest> requests() const;
  // The "plan/section/step" of every map request, in order.
  std::vector<std::string> map_requests() const;

 private:
  struct Answer {
    int status = 200;
    std::string body;
    std::string location;
    bool endless = false;
  };
  void answer(const httplib::Request& req, httplib::Response& res);

  mutable std::mutex mutex_;
  std::map<std::string, Answer> maps_;
  std::map<std::string, Answer> files_;
  std::vector<SeenRequest> seen_;
  std::vector<std::string> map_log_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// A drawing of `width` x `height` units filled with one colour.
std::string solid_svg(int width, int height, const std::string& fill);

// The PNG file of a `width` x `height` picture in one opaque colour.
std::string solid_png(int width, int height, unsigned rgb);

}  // namespace zwtest
