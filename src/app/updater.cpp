// The update component, one for every system: the signed release of this
// build's manifest entry, installed once its signature verifies; what differs
// per system (the entry, whether the user may replace the program, how the
// release is installed) comes from the platform's installing half.
#include "app/updater.hpp"

#include <mutex>

#include "common/app_version.hpp"
#include "common/deployment.hpp"
#include "platform/executable.hpp"
#include "platform/program_replace.hpp"

namespace zw {
namespace {

class ReleaseUpdater final : public Updater {
 public:
  explicit ReleaseUpdater(UpdaterConfig config) : config_(std::move(config)) {}

  Result<std::optional<UpdateOffer>> check() override {
    auto offer = fetch_release_offer(config_.manifest_url, config_.target, config_.current_version);
    if (!offer) return offer;
    if (*offer) (*offer)->package_managed = platform::package_managed(config_.executable, config_.package_db);
    std::lock_guard lock(mutex_);
    offer_ = *offer;
    return offer;
  }

  Status install(const std::function<void(const UpdateProgress&)>& progress) override {
    std::optional<UpdateOffer> offer;
    {
      std::lock_guard lock(mutex_);
      offer = offer_;
    }
    if (!offer) return fail("no update to install: check for updates first");
    // Checked again now: the install may have changed since the check.
    if (platform::package_managed(config_.executable, config_.package_db)) {
      return fail(platform::managed_install_refusal(offer->version));
    }
    auto key = parse_minisign_public_key(config_.public_key);
    if (!key) return fail(key.error());
    auto bytes = download_release(*offer, *key, progress);
    if (!bytes) return fail(bytes.error());
    if (auto replaced = platform::install_release(config_.executable, *bytes); !replaced) {
      return fail("install failed: " + replaced.error());
    }
    return {};
  }

  Status restart() override { return platform::restart_program(config_.executable); }

 private:
  UpdaterConfig config_;
  std::mutex mutex_;
  std::optional<UpdateOffer> offer_;
};

}  // namespace

Result<UpdaterConfig> running_updater_config() {
  auto settings = deployment();
  if (!settings) return fail(settings.error());
  auto executable = platform::running_executable();
  if (!executable) return fail("cannot find the running program: " + executable.error());
  UpdaterConfig config;
  config.manifest_url = settings->update_manifest_url;
  config.public_key = settings->update_public_key;
  config.target = std::string(platform::update_target());
  config.current_version = std::string(app_version());
  config.executable = *executable;
  return config;
}

std::unique_ptr<Updater> make_updater(UpdaterConfig config) { return std::make_unique<ReleaseUpdater>(std::move(config)); }

}  // namespace zw
