/*
 * Turns a release manifest into an offer, and an offer into the bytes of a verified release file.
 * fetch_release_offer gets the manifest and passes it to read_release_manifest, which compares
 * versions and picks the entry of the target; download_release later takes that offer, fetches its
 * file and checks the signature. Nothing is remembered between the calls, so the caller carries
 * the offer from one to the next. Manifest and file addresses both go through check_release_url
 * before they are requested.
 */
#include "app/update_release.hpp"

#include "common/deployment.hpp"
#include "common/semver.hpp"
#include "sync/api_client.hpp"

namespace zw {
namespace {

// Release files are executables held in memory until they verify.
constexpr std::size_t kMaxReleaseBytes = std::size_t{512} << 20;

// A missing member and one that is not a string both read as empty text. Callers test required
// members with empty() and let optional ones, such as the notes, stay empty.
std::string text_member(const Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

Json update_offer_json(const UpdateOffer& offer) {
  return Json{{"version", offer.version},   {"currentVersion", offer.current_version},
              {"date", offer.date},         {"body", offer.body},
              {"rawJson", offer.raw_json},  {"packageManaged", offer.package_managed}};
}

Json update_progress_json(const UpdateProgress& progress) {
  switch (progress.kind) {
    case UpdateProgress::Kind::started: {
      Json data = Json::object();
      if (progress.content_length) data["contentLength"] = *progress.content_length;
      return Json{{"event", "Started"}, {"data", data}};
    }
    case UpdateProgress::Kind::progress:
      return Json{{"event", "Progress"}, {"data", {{"chunkLength", progress.chunk_length}}}};
    case UpdateProgress::Kind::finished:
      break;
  }
  // The finished kind leaves the switch to get here, so the function returns a value on every
  // path.
  return Json{{"event", "Finished"}};
}

Status check_release_url(std::string_view url) {
  auto parts = split_url(url);
  if (!parts) return fail(parts.error());
  if (parts->scheme == "https" || (parts->scheme == "http" && is_loopback_host(parts->host))) return {};
  return fail("the release file must come over https: " + std::string(url));
}

Result<std::optional<UpdateOffer>> read_release_manifest(const Json& manifest, std::string_view target,
                                                         std::string_view current_version) {
  if (!manifest.is_object()) return fail("the release manifest is not a JSON object");
  std::string version = text_member(manifest, "version");
  if (version.empty()) return fail("the release manifest has no version");
  auto offered = parse_semver(version);
  if (!offered) return fail("the release manifest's version is not a semantic version: " + version);
  auto running = parse_semver(current_version);
  if (!running) return fail("the running version is not a semantic version: " + std::string(current_version));
  // An equal version is not newer: with 1.4.0 running, a manifest for 1.4.0 or 1.3.9 answers an
  // empty optional, which is a success, while 1.5.0 goes on. Because this comes before the
  // platform lookup, an old manifest without the target's entry is no failure.
  if (compare_semver(*offered, *running) <= 0) return std::optional<UpdateOffer>();

  const std::string key(target);
  auto platforms = manifest.find("platforms");
  // The order matters: the key is looked up only once platforms is known to be an object, and at()
  // throws when the key is absent.
  if (platforms == manifest.end() || !platforms->is_object() || !platforms->contains(key) ||
      !platforms->at(key).is_object()) {
    return fail("the release " + version + " has no download for " + key);
  }
  const Json& entry = platforms->at(key);
  // package_managed keeps its default of false here; the updater's check fills it in, since the
  // manifest cannot tell how the program was installed.
  UpdateOffer offer;
  offer.version = version;
  offer.current_version = std::string(current_version);
  offer.date = text_member(manifest, "pub_date");
  offer.body = text_member(manifest, "notes");
  offer.raw_json = manifest;
  offer.url = text_member(entry, "url");
  offer.signature = text_member(entry, "signature");
  if (offer.url.empty() || offer.signature.empty()) {
    return fail("the release " + version + " for " + key + " lacks its url or signature");
  }
  // Tested already at this point so that an unacceptable address fails the check for updates,
  // before anyone is offered the release.
  if (auto url_ok = check_release_url(offer.url); !url_ok) return fail(url_ok.error());
  return std::optional<UpdateOffer>(std::move(offer));
}

Result<std::optional<UpdateOffer>> fetch_release_offer(const std::string& manifest_url, std::string_view target,
                                                       std::string_view current_version) {
  if (auto url_ok = check_release_url(manifest_url); !url_ok) return fail(url_ok.error());
  auto response = get_url(manifest_url);
  if (!response) return fail("could not fetch the release manifest: " + response.error());
  // A reply with an error status still counts as a response from get_url, so it needs a test of
  // its own before the body is parsed.
  if (!is_success(response->status)) {
    return fail("could not fetch the release manifest: " + status_text(response->status));
  }
  auto manifest = read_json(*response);
  if (!manifest) return fail("the release manifest is not valid JSON: " + manifest.error());
  return read_release_manifest(*manifest, target, current_version);
}

Result<std::string> download_release(const UpdateOffer& offer, const MinisignPublicKey& public_key,
                                     const std::function<void(const UpdateProgress&)>& progress) {
  // Repeated because an offer is a plain struct that a caller may have filled without
  // read_release_manifest.
  if (auto url_ok = check_release_url(offer.url); !url_ok) return fail(url_ok.error());
  // An empty std::function throws when called, so a caller that wants no progress may pass one
  // only because of this test.
  auto report = [&](const UpdateProgress& p) {
    if (progress) progress(p);
  };
  DownloadHooks hooks;
  // 512 << 20 is 536,870,912 bytes. The bound matters because the whole file sits in one string
  // until its signature has been checked.
  hooks.max_bytes = kMaxReleaseBytes;
  hooks.started = [&](std::optional<std::uint64_t> length) {
    report({UpdateProgress::Kind::started, length, 0});
  };
  hooks.chunk = [&](std::size_t n) { report({UpdateProgress::Kind::progress, std::nullopt, n}); };
  auto bytes = download_url(offer.url, hooks);
  if (!bytes) return fail("download failed: " + bytes.error());
  report({UpdateProgress::Kind::finished, std::nullopt, 0});
  // The finished event is already out by now, so a listener must not take it for success; only the
  // returned bytes mean that the file verified.
  if (auto verified = verify_minisign(public_key, offer.signature, *bytes); !verified) {
    return fail("signature check failed: " + verified.error());
  }
  return bytes;
}

}  // namespace zw
