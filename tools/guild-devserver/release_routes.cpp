// The release manifest of the self-updater and the file it offers, signed by a
// key pair made when the stand-in starts (never a real release key).
//
//   GET  /companion/latest.json        {"version","notes","pub_date","platforms":{"linux-x86_64":
//                                      {"url","signature"}}}; the signature is base64 of the
//                                      minisign signature text
//   GET  /companion/download/<name>    the release file
//   GET  /__control/release            {"publicKey": base64 of the key's two-line text, "version", ...}
//   POST /__control/release            merge {"version","notes","signWith":"release"|"other",
//                                      "prehashed":b,"contentLength":b,"truncate":b,
//                                      "platform":"linux-x86_64"}; answers as GET
//
// "other" signs with a second key of the same kind, as a release signed by the
// wrong signer would be; "contentLength": false sends the file in chunks without
// a length; "truncate" announces the whole length and closes the connection
// half-way, as a dropped download does.
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>

#include "common/app_version.hpp"
#include "common/minisign_sign.hpp"
#include "common/time.hpp"
#include "routes.hpp"

namespace devserver {
namespace {

constexpr const char* kFileName = "zestwick-companion";

struct Release {
  std::string version;
  std::string notes;
  std::string platform = "linux-x86_64";
  bool sign_with_other = false;
  bool prehashed = true;
  bool content_length = true;
  bool truncate = false;
};

class ReleaseState {
 public:
  explicit ReleaseState(const ReleaseOptions& options)
      : release_key_(zw::generate_minisign_key()), other_key_(zw::generate_minisign_key()) {
    release_.version = options.version.empty() ? std::string(zw::app_version()) : options.version;
    release_.notes = options.notes;
    if (!options.file.empty()) {
      std::ifstream in(options.file, std::ios::binary);
      file_ = std::make_shared<const std::string>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
      file_ = std::make_shared<const std::string>("this stand-in offers no release file\n");
    }
    signature_ = sign_now();
  }

  std::string public_key() const { return zw::encode_base64(zw::minisign_public_key_text(release_key_)); }

  Release release() const {
    std::lock_guard lock(mutex_);
    return release_;
  }
  void set_release(Release r) {
    std::lock_guard lock(mutex_);
    bool resign = r.sign_with_other != release_.sign_with_other || r.prehashed != release_.prehashed;
    release_ = std::move(r);
    if (resign) signature_ = sign_now();
  }
  std::string signature() const {
    std::lock_guard lock(mutex_);
    return signature_;
  }
  std::shared_ptr<const std::string> file() const { return file_; }

 private:
  // The signature is made once per key choice: the file does not change.
  std::string sign_now() const {
    const auto& key = release_.sign_with_other ? other_key_ : release_key_;
    std::string comment = "timestamp:" + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                                            std::chrono::system_clock::now().time_since_epoch())
                                                            .count()) +
                          "\tfile:" + kFileName;
    return zw::encode_base64(zw::minisign_sign(key, *file_, comment, release_.prehashed));
  }

  zw::MinisignSecretKey release_key_;
  zw::MinisignSecretKey other_key_;
  std::shared_ptr<const std::string> file_;
  mutable std::mutex mutex_;
  Release release_;
  std::string signature_;
};

Json release_json(const ReleaseState& state) {
  Release r = state.release();
  return Json{{"publicKey", state.public_key()}, {"version", r.version},     {"notes", r.notes},
              {"platform", r.platform},         {"prehashed", r.prehashed}, {"contentLength", r.content_length},
              {"truncate", r.truncate},         {"signWith", r.sign_with_other ? "other" : "release"}};
}

Release merged(Release r, const Json& patch) {
  auto text = [&](const char* key, std::string& out) {
    if (patch.contains(key) && patch[key].is_string()) out = patch[key];
  };
  auto flag = [&](const char* key, bool& out) {
    if (patch.contains(key) && patch[key].is_boolean()) out = patch[key];
  };
  text("version", r.version);
  text("notes", r.notes);
  text("platform", r.platform);
  if (patch.contains("signWith") && patch["signWith"].is_string()) r.sign_with_other = patch["signWith"] == "other";
  flag("prehashed", r.prehashed);
  flag("contentLength", r.content_length);
  flag("truncate", r.truncate);
  return r;
}

}  // namespace

void add_release_routes(httplib::Server& server, const ReleaseOptions& options) {
  auto state = std::make_shared<ReleaseState>(options);
  if (!options.public_key_file.empty()) {
    std::string temp = options.public_key_file + ".tmp";
    std::ofstream(temp) << state->public_key() << '\n';
    std::rename(temp.c_str(), options.public_key_file.c_str());
  }

  server.Get("/companion/latest.json", [state](const httplib::Request& req, httplib::Response& res) {
    Release r = state->release();
    std::string url = "http://" + req.get_header_value("Host") + "/companion/download/" + kFileName;
    reply_json(res, 200,
               Json{{"version", r.version},
                    {"notes", r.notes},
                    {"pub_date", zw::format_rfc3339(zw::now_utc())},
                    {"platforms", {{r.platform, {{"url", url}, {"signature", state->signature()}}}}}});
  });

  server.Get(std::string("/companion/download/") + kFileName, [state](const httplib::Request&, httplib::Response& res) {
    Release r = state->release();
    auto file = state->file();
    res.status = 200;
    const std::string type = "application/octet-stream";
    if (r.truncate) {
      res.set_content_provider(file->size(), type, [file](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset >= file->size() / 2) return false;  // the connection drops half-way
        sink.write(file->data() + offset, file->size() / 2 - offset);
        return true;
      });
    } else if (!r.content_length) {
      res.set_chunked_content_provider(type, [file](size_t offset, httplib::DataSink& sink) {
        if (offset >= file->size()) {
          sink.done();
          return true;
        }
        sink.write(file->data() + offset, std::min<size_t>(64 * 1024, file->size() - offset));
        return true;
      });
    } else {
      res.set_content(*file, type);
    }
  });

  server.Get("/__control/release", [state](const httplib::Request&, httplib::Response& res) {
    reply_json(res, 200, release_json(*state));
  });
  server.Post("/__control/release", [state](const httplib::Request& req, httplib::Response& res) {
    auto patch = json_object_body(req);
    if (!patch) return reply_text(res, 400, "expected a JSON object");
    state->set_release(merged(state->release(), *patch));
    reply_json(res, 200, release_json(*state));
  });
}

}  // namespace devserver
