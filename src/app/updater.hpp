#pragma once
// The shell's update component and process restart: finds a newer release in
// the signed release manifest, downloads it, checks its signature and installs
// it (Linux: the new program in place of the running one; Windows: the
// installer, run passively), then starts the program again.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/update_release.hpp"
#include "common/result.hpp"

namespace zw {

struct UpdaterConfig {
  std::string manifest_url;
  std::string public_key;       // minisign public key text (any form parse_minisign_public_key reads)
  std::string target;           // the manifest's platform key of this build
  std::string current_version;
  std::filesystem::path executable;  // the installed program: updated, then started again
  std::filesystem::path package_db = "/var/lib/dpkg/info";  // where the package manager lists owned files
};

// The running program's settings (deployment settings, this platform, this
// executable).
Result<UpdaterConfig> running_updater_config();

class Updater {
 public:
  virtual ~Updater() = default;
  // Fetches the manifest; none when no newer release is offered. The offer is
  // kept for install().
  virtual Result<std::optional<UpdateOffer>> check() = 0;
  // Downloads, verifies and installs the offer of the last check, reporting
  // progress. Nothing is written or run unless the signature verifies.
  virtual Status install(const std::function<void(const UpdateProgress&)>& progress) = 0;
  // Starts the installed program in place of this one; answers only on failure.
  virtual Status restart() = 0;
};

std::unique_ptr<Updater> make_updater(UpdaterConfig config);

}  // namespace zw
