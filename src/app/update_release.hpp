#pragma once
// The release manifest and the offer it makes: reading the manifest, comparing
// versions, and downloading a release file whose minisign signature verifies.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/json.hpp"
#include "common/minisign.hpp"
#include "common/result.hpp"

namespace zw {

// The manifest's platform key of this build.
inline constexpr std::string_view kUpdateTargetLinux = "linux-x86_64";
inline constexpr std::string_view kUpdateTargetWindows = "windows-x86_64";

struct UpdateOffer {
  std::string version;
  std::string current_version;
  std::string date;       // the manifest's pub_date, as written
  std::string body;       // release notes
  Json raw_json;          // the manifest as received
  std::string url;        // the release file of our platform
  std::string signature;  // its minisign signature
  bool package_managed = false;  // the program cannot be replaced in place
};

// What the page reads: version, currentVersion, date, body, rawJson, packageManaged.
Json update_offer_json(const UpdateOffer& offer);

struct UpdateProgress {
  enum class Kind { started, progress, finished };
  Kind kind = Kind::started;
  std::optional<std::uint64_t> content_length;  // started only; none when unknown
  std::size_t chunk_length = 0;                  // progress only
};

// {"event":"Started","data":{"contentLength":N}}, {"event":"Progress","data":{"chunkLength":N}},
// {"event":"Finished"}; contentLength is left out when unknown.
Json update_progress_json(const UpdateProgress& progress);

// The offer of a manifest: none when its version is not newer than
// `current_version`. Fails on a malformed manifest, and when a newer release
// has no entry for `target` or an entry that is not acceptable.
Result<std::optional<UpdateOffer>> read_release_manifest(const Json& manifest, std::string_view target,
                                                         std::string_view current_version);

// Fetches and reads the manifest at `manifest_url`.
Result<std::optional<UpdateOffer>> fetch_release_offer(const std::string& manifest_url, std::string_view target,
                                                       std::string_view current_version);

// Release files come over https, or plain http from a loopback host.
Status check_release_url(std::string_view url);

// Downloads the offer's file and checks its signature with `public_key`;
// answers the file's bytes only when it verifies. `finished` is reported once
// the download is whole, before the check.
Result<std::string> download_release(const UpdateOffer& offer, const MinisignPublicKey& public_key,
                                     const std::function<void(const UpdateProgress&)>& progress);

}  // namespace zw
