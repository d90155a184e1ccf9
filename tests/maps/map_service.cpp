/*
 * Runs an HTTP server on its own thread and answers GET requests from tables the test fills in.
 * The constructor returns once the server is running, so url() can be used at once, and the
 * destructor stops it and joins the thread. Requests pass through answer(), which logs them, then
 * looks in the map table or the file table. The tables and logs are shared between the test and
 * the server's threads, so both sides take mutex_. Two free functions make single-colour SVG and
 * PNG pictures.
 */
#include "map_service.hpp"

#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>

#include <cairo.h>

namespace zwtest {

MapService::MapService() {
  // One request per connection, so no server thread sits waiting on an idle client.
  server_.set_keep_alive_max_count(1);
  server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
  // Binding happens here, before the thread starts, so port_ is settled before anything can read
  // it.
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("map service could not bind");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // Bounded: a server that never starts fails the test instead of hanging it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!server_.is_running()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      server_.stop();
      // The destructor does not run when a constructor throws, and destroying a thread that is
      // still joinable ends the process, so the join has to come before the throw.
      thread_.join();
      throw std::runtime_error("map service did not start");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

MapService::~MapService() {
  // Stopping first makes listen_after_bind() return; without it the join would wait forever.
  server_.stop();
  thread_.join();
}

void MapService::set_map(const std::string& plan_section_step, std::string svg, int status) {
  std::lock_guard lock(mutex_);
  // Setting the same key again replaces the earlier answer.
  maps_[plan_section_step] = Answer{status, std::move(svg), "", false};
}

void MapService::set_file(const std::string& path, std::string bytes, int status) {
  std::lock_guard lock(mutex_);
  files_[path] = Answer{status, std::move(bytes), "", false};
}

void MapService::set_redirect(const std::string& path, const std::string& location) {
  std::lock_guard lock(mutex_);
  files_[path] = Answer{302, "", location, false};
}

void MapService::set_endless(const std::string& path) {
  std::lock_guard lock(mutex_);
  files_[path] = Answer{200, "", "", true};
}

std::vector<SeenRequest> MapService::requests() const {
  std::lock_guard lock(mutex_);
  return seen_;
}

std::vector<std::string> MapService::map_requests() const {
  std::lock_guard lock(mutex_);
  return map_log_;
}

void MapService::answer(const httplib::Request& req, httplib::Response& res) {
  std::unique_lock lock(mutex_);
  // Logged before the token check, so refused requests show up in requests(); map_log_ gets an
  // entry only once the token has matched.
  seen_.push_back({req.path, req.target, req.has_header("Authorization")});
  if (req.path == "/api/companion/map") {
    if (req.get_header_value("Authorization") != std::string("Bearer ") + kToken) {
      res.status = 401;
      res.set_content("invalid or expired access token", "text/plain");
      return;
    }
    const std::string id = req.get_param_value("plan") + "/" + req.get_param_value("section") + "/" +
                           req.get_param_value("step");
    map_log_.push_back(id);
    auto it = maps_.find(id);
    if (it == maps_.end()) {
      // A colour of the map's own, so textures of different maps differ.
      unsigned colour = static_cast<unsigned>(std::hash<std::string>{}(id) & 0xFFFFFF);
      // Exactly enough room: '#', six hex digits and the closing zero. The mask to 24 bits keeps
      // the number within six digits.
      char fill[8];
      std::snprintf(fill, sizeof fill, "#%06x", colour);
      res.set_content(solid_svg(1600, 900, fill), "image/svg+xml");
      return;
    }
    res.status = it->second.status;
    res.set_content(it->second.body, it->second.status == 200 ? "image/svg+xml" : "text/plain");
    return;
  }
  auto it = files_.find(req.path);
  if (it == files_.end()) {
    res.status = 404;
    res.set_content("not found", "text/plain");
    return;
  }
  // A copy, because once the lock is released a setter may overwrite the table entry while this
  // answer is still being built.
  const Answer answer = it->second;
  lock.unlock();
  res.status = answer.status;
  if (!answer.location.empty()) {
    res.set_header("Location", answer.location);
  } else if (answer.endless) {
    // The provider never marks the body as done, so it sends 64 KiB blocks until a write fails, as
    // when the client hangs up.
    res.set_chunked_content_provider("application/octet-stream", [](std::size_t, httplib::DataSink& sink) {
      static const std::string block(64 * 1024, 'x');
      return sink.write(block.data(), block.size());
    });
  } else {
    res.set_content(answer.body, "application/octet-stream");
  }
}

std::string solid_svg(int width, int height, const std::string& fill) {
  return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(width) + "' height='" +
         std::to_string(height) + "'><rect width='100%' height='100%' fill='" + fill + "'/></svg>";
}

std::string solid_png(int width, int height, unsigned rgb) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  // rgb is 0xRRGGBB and cairo wants each channel from 0 to 1: 0x336699 becomes 0.2, 0.4 and 0.6.
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
  cairo_paint(cr);
  cairo_destroy(cr);
  std::string png;
  // cairo hands over the PNG in pieces, in order, and the callback appends each to png.
  cairo_surface_write_to_png_stream(
      surface,
      [](void* target, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(target)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  cairo_surface_destroy(surface);
  return png;
}

}  // namespace zwtest
