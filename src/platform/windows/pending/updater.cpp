// Placeholder until the updater backend lands: there is never an update.
#include "platform/updater.hpp"
#include "platform/windows/pending/not_available.hpp"

namespace zw::platform {

Result<UpdaterConfig> running_updater_config() { return fail(kNotAvailableOnWindows); }

namespace {
// Each of the three operations fails with the same text. So check() reports an error rather than
// the empty optional that its return type also allows, and a caller must handle that failure.
class PendingUpdater final : public Updater {
 public:
  Result<std::optional<UpdateOffer>> check() override { return fail(kNotAvailableOnWindows); }
  Status install(const std::function<void(const UpdateProgress&)>&) override { return fail(kNotAvailableOnWindows); }
  Status restart() override { return fail(kNotAvailableOnWindows); }
};
}  // namespace

// The config is ignored and the result is never null, so the failures surface on the first call to
// the updater.
std::unique_ptr<Updater> make_updater(UpdaterConfig) { return std::make_unique<PendingUpdater>(); }

// Both paths are ignored.
bool package_managed(const std::filesystem::path&, const std::filesystem::path&) { return false; }

Status replace_executable(const std::filesystem::path&, std::string_view) { return fail(kNotAvailableOnWindows); }

Status restart_program(const std::filesystem::path&) { return fail(kNotAvailableOnWindows); }

}  // namespace zw::platform
