#include "sync/maps/sync_maps.hpp"

#include <algorithm>
#include <deque>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "common/deployment.hpp"
#include "common/paths.hpp"
#include "sync/maps/inline_pictures.hpp"
#include "sync/maps/map_request.hpp"
#include "sync/maps/placeholders.hpp"
#include "sync/maps/plan_maps.hpp"
#include "sync/maps/render.hpp"
#include "sync/maps/slot_index.hpp"

namespace zw {
namespace {

namespace fs = std::filesystem;

using Texture = std::optional<std::string>;  // TGA bytes, or none when the map failed

fs::path slot_file(const fs::path& maps_dir, int slot_index) {
  return maps_dir / (map_slot_name(slot_index + 1) + ".tga");
}

// A slot's texture is in place when its file holds a rendered map. The
// placeholder does not count: the folder's preparation (and the addon
// installer) put one wherever a texture file was missing.
bool texture_in_place(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return false;
  auto size = fs::file_size(file, ec);
  return !ec && size != placeholder_tga().size();
}

// The first slot holding `key` whose texture is in place.
std::optional<int> slot_in_place(const SlotIndex& index, const fs::path& maps_dir, const std::string& key) {
  for (int i = 0; i < kMapSlots; ++i) {
    if (index.slots[std::size_t(i)] == key && texture_in_place(slot_file(maps_dir, i))) return i;
  }
  return std::nullopt;
}

// The maps of the sync that each prepared client lacks, in the order the
// clients will ask for them, at most 24.
std::vector<PlanMap> maps_to_render(const std::vector<PlanMap>& maps, const std::vector<fs::path>& maps_dirs) {
  std::vector<PlanMap> wanted;
  std::set<std::string> seen;
  for (const fs::path& maps_dir : maps_dirs) {
    const SlotIndex index = read_slot_index(maps_dir);
    for (const PlanMap& map : maps) {
      if (wanted.size() == kMaxRendersPerSync) return wanted;
      if (seen.contains(map.key) || slot_in_place(index, maps_dir, map.key)) continue;
      seen.insert(map.key);
      wanted.push_back(map);
    }
  }
  return wanted;
}

// Fetches and renders maps: requests one after another on the caller's
// thread (pictures of a map in order, shared through the picture cache),
// renders on a few worker threads meanwhile. The outcome of each map is the
// same as if it were done alone.
class MapRenderer {
 public:
  MapRenderer(std::string access_token, PictureRules rules)
      : token_(std::move(access_token)), rules_(std::move(rules)),
        workers_(std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4)) {}

  // Starts the maps' fetches and renders ahead of the slot work.
  void start(const std::vector<PlanMap>& maps) {
    for (const PlanMap& map : maps) launch(map);
  }

  // The outcome of `map`, fetched and rendered now when it was not started.
  const Texture& texture(const PlanMap& map) {
    if (auto done = done_.find(map.key); done != done_.end()) return done->second;
    if (!pending_.contains(map.key)) launch(map);
    Texture result = pending_.at(map.key).get();
    pending_.erase(map.key);
    return done_.emplace(map.key, std::move(result)).first->second;
  }

  // How many maps were fetched and rendered (or are being), successful or not.
  std::size_t count() const { return done_.size() + pending_.size(); }
  bool has(const std::string& key) const { return done_.contains(key) || pending_.contains(key); }

 private:
  void launch(const PlanMap& map) {
    if (has(map.key)) return;
    std::optional<std::string> svg = fetch_map_svg(map, token_);
    if (!svg) {
      done_.emplace(map.key, std::nullopt);
      return;
    }
    std::string inlined = inline_pictures(*svg, rules_, pictures_);
    wait_for_a_worker();
    pending_.emplace(map.key, std::async(std::launch::async, [text = std::move(inlined)]() -> Texture {
                       auto tga = render_map_texture(text);
                       return tga ? Texture(std::move(*tga)) : std::nullopt;
                     }));
    order_.push_back(map.key);
  }

  void wait_for_a_worker() {
    std::erase_if(order_, [&](const std::string& key) {
      auto it = pending_.find(key);
      return it == pending_.end() ||
             it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    if (order_.size() < workers_) return;
    pending_.at(order_.front()).wait();
    order_.pop_front();
  }

  std::string token_;
  PictureRules rules_;
  std::size_t workers_;
  PictureCache pictures_;
  std::map<std::string, Texture> done_;
  std::map<std::string, std::future<Texture>> pending_;
  std::deque<std::string> order_;  // keys of renders that may still be running, oldest first
};

// The slot for a new map: from `next` on, the first one that is empty or holds
// a key no map of this sync refers to.
std::optional<int> choose_slot(const SlotIndex& index, const std::set<std::string>& referenced) {
  for (int n = 0; n < kMapSlots; ++n) {
    int slot = (index.next + n) % kMapSlots;
    const auto& key = index.slots[std::size_t(slot)];
    if (!key || !referenced.contains(*key)) return slot;
  }
  return std::nullopt;
}

Status write_texture(const fs::path& file, const std::string& bytes) {
  fs::path temp = file;
  temp += ".tmp";
  auto written = write_file_atomically(file, bytes, temp);
  if (!written) {
    std::error_code ec;
    fs::remove(temp, ec);
  }
  return written;
}

Json client_maps(const fs::path& maps_dir, const std::vector<PlanMap>& maps, const std::set<std::string>& referenced,
                 MapRenderer& renderer) {
  SlotIndex index = read_slot_index(maps_dir);
  Json result = Json::object();
  for (const PlanMap& map : maps) {
    if (auto slot = slot_in_place(index, maps_dir, map.key)) {
      result[map.key] = map_slot_name(*slot + 1);
      continue;
    }
    if (!renderer.has(map.key) && renderer.count() >= kMaxRendersPerSync) continue;
    const Texture& texture = renderer.texture(map);
    if (!texture) continue;
    auto slot = choose_slot(index, referenced);
    if (!slot) continue;
    index.next = (*slot + 1) % kMapSlots;
    if (!write_texture(slot_file(maps_dir, *slot), *texture)) continue;
    index.slots[std::size_t(*slot)] = map.key;
    result[map.key] = map_slot_name(*slot + 1);
  }
  (void)write_slot_index(maps_dir, index);  // a broken index only costs renders next time
  return result;
}

}  // namespace

std::vector<Json> sync_maps(const std::vector<Json>& items, const std::vector<fs::path>& data_addon_dirs,
                            const std::string& access_token) {
  std::vector<Json> results(data_addon_dirs.size(), Json::object());
  const std::vector<PlanMap> maps = collect_plan_maps(items);

  std::vector<std::optional<fs::path>> maps_dirs;
  std::vector<fs::path> prepared;
  for (const fs::path& dir : data_addon_dirs) {
    bool ok = ensure_map_placeholders(dir).has_value();
    maps_dirs.push_back(ok ? std::optional(dir / "maps") : std::nullopt);
    if (ok) prepared.push_back(dir / "maps");
  }
  if (maps.empty() || prepared.empty()) {
    for (const fs::path& dir : prepared) (void)write_slot_index(dir, read_slot_index(dir));
    return results;
  }

  auto settings = deployment();
  std::set<std::string> referenced;
  for (const PlanMap& map : maps) referenced.insert(map.key);

  MapRenderer renderer(access_token, settings ? picture_rules(*settings) : PictureRules{});
  renderer.start(maps_to_render(maps, prepared));
  for (std::size_t i = 0; i < maps_dirs.size(); ++i) {
    if (maps_dirs[i]) results[i] = client_maps(*maps_dirs[i], maps, referenced, renderer);
  }
  return results;
}

}  // namespace zw
