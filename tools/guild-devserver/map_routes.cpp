// Raid-plan maps and the pictures they show.
//
//   GET /api/companion/map?plan=&section=&step=   bearer checked; the SVG drawing (1600 x 900) of
//                                                 the map at `step` of that section of a fixture
//                                                 plan: the room, a title, every position of the
//                                                 sections that show the same map, marker
//                                                 pictures from /media/ and one picture on a
//                                                 foreign host; 404 for a map no plan has
//   GET /media/markers/<name>.png                 a raid marker picture (skull, cross, square,
//                                                 moon, triangle, diamond, circle, star)
//   GET /media/floor.png                          the floor picture under every map
//
// Pictures need no sign-in, as on the real picture hosts.
#include <cmath>
#include <map>
#include <sstream>

#include <cairo.h>

#include "common/embedded.hpp"
#include "routes.hpp"

namespace zw {
// The embedded files among which find_map looks for assignments.json, its only source of plans.
std::span<const EmbeddedFile> devserver_fixtures();
}  // namespace zw

namespace devserver {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Cairo may deliver the PNG in several pieces, so the callback appends each one to the string
// passed as its closure. The lambda must capture nothing, or it would not convert to the C
// function pointer cairo expects.
std::string png_of(cairo_surface_t* surface) {
  std::string png;
  cairo_surface_write_to_png_stream(
      surface,
      [](void* target, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(target)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  return png;
}

// A marker: a coloured disc with a dark ring, 64 x 64.
std::string marker_png(double r, double g, double b) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
  cairo_t* cr = cairo_create(surface);
  // The ring is centred on this path, so radius 28 with a 5 wide line reaches 30.5 and stays
  // inside the 32 available on each side.
  cairo_arc(cr, 32, 32, 28, 0, 2 * kPi);
  cairo_set_source_rgb(cr, r, g, b);
  // The preserving fill keeps the circle as the current path; a plain fill would clear it and
  // leave the stroke nothing to draw.
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 5);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  cairo_stroke(cr);
  cairo_destroy(cr);
  std::string png = png_of(surface);
  cairo_surface_destroy(surface);
  return png;
}

// The floor: warm stone tiles, 160 x 90 (stretched over the map).
std::string floor_png() {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 160, 90);
  cairo_t* cr = cairo_create(surface);
  for (int y = 0; y < 90; y += 10) {
    for (int x = 0; x < 160; x += 10) {
      // The remainder runs from 0 to 3, giving shades from 0.16 to 0.31. One tile to the right
      // adds 7 and one tile down adds 3, both 3 modulo 4, so tiles sharing an edge always differ:
      // the first three in the top row get 0, 3 and 2.
      double shade = 0.16 + 0.05 * (((x / 10) * 7 + (y / 10) * 3) % 4);
      cairo_set_source_rgb(cr, shade + 0.08, shade, shade * 0.7);
      cairo_rectangle(cr, x, y, 10, 10);
      cairo_fill(cr);
    }
  }
  cairo_destroy(cr);
  std::string png = png_of(surface);
  cairo_surface_destroy(surface);
  return png;
}

// Drawn once, on the first call, and only read afterwards; C++ makes that first initialisation
// thread-safe. The keys are whole request paths, because the /media/ route looks them up
// unchanged.
const std::map<std::string, std::string>& pictures() {
  static const std::map<std::string, std::string> all = {
      {"/media/floor.png", floor_png()},
      {"/media/markers/skull.png", marker_png(0.95, 0.95, 0.95)},
      {"/media/markers/cross.png", marker_png(0.85, 0.15, 0.15)},
      {"/media/markers/square.png", marker_png(0.2, 0.5, 0.95)},
      {"/media/markers/moon.png", marker_png(0.75, 0.8, 0.9)},
      {"/media/markers/triangle.png", marker_png(0.2, 0.8, 0.3)},
      {"/media/markers/diamond.png", marker_png(0.7, 0.3, 0.9)},
      {"/media/markers/circle.png", marker_png(0.95, 0.6, 0.1)},
      {"/media/markers/star.png", marker_png(0.95, 0.85, 0.2)},
  };
  return all;
}

// Answers one of these fixed strings or the grey fallback, never text from the fixture, which is
// why map_svg writes it into an attribute unescaped.
std::string class_colour(const std::string& class_name) {
  static const std::map<std::string, std::string> colours = {
      {"Warrior", "#c79c6e"}, {"Mage", "#69ccf0"},    {"Druid", "#ff7d0a"},  {"Hunter", "#abd473"},
      {"Warlock", "#9482c9"}, {"Priest", "#ffffff"},  {"Rogue", "#fff569"},  {"Paladin", "#f58cba"},
      {"Shaman", "#0070de"}};
  auto it = colours.find(class_name);
  return it == colours.end() ? "#bbbbbb" : it->second;
}

// A missing member and one of another type both read as empty text, so callers can compare or
// print without checking first.
std::string text_of(const Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The result refers into `object` or to the shared empty array, so `object` must outlive it; don't
// pass a temporary.
const Json& array_of(const Json& object, const char* key) {
  static const Json empty = Json::array();
  auto it = object.find(key);
  return it != object.end() && it->is_array() ? *it : empty;
}

// The slots are copies because the parsed fixture they come from is local to find_map.
struct FoundMap {
  std::string title;      // "<block> — <map name>"
  std::vector<Json> slots;  // positions of every section that shows this map
};

// The map at `step` of section `section_id` in plan `plan_id` of the fixture.
std::optional<FoundMap> find_map(const std::string& plan_id, const std::string& section_id, long long step) {
  const zw::EmbeddedFile* file = zw::find_embedded(zw::devserver_fixtures(), "assignments.json");
  if (!file) return std::nullopt;
  auto parsed = zw::parse_json(file->bytes);
  if (!parsed) return std::nullopt;
  for (const Json& item : array_of(*parsed, "items")) {
    // Both members are tested before the lookups below, since reading a missing key from a const
    // object is not allowed.
    if (!item.contains("payload") || !item["payload"].contains("plan")) continue;
    const Json& plan = item["payload"]["plan"];
    if (text_of(plan, "id") != plan_id) continue;
    // Two passes are needed: the first finds the map's key and title, the second gathers positions
    // from the sections sharing that key. Such a section may come earlier in the plan, before the
    // key is known.
    std::optional<FoundMap> found;
    std::string key;
    for (const Json& block : array_of(plan, "blocks")) {
      for (const Json& section : array_of(block, "sections")) {
        if (text_of(section, "id") != section_id) continue;
        for (const Json& map : array_of(section, "maps")) {
          // The loops don't stop at a match, so if several maps fit the section and step, the last
          // one sets both key and title.
          if (map.contains("step") && map["step"].is_number_integer() && map["step"].get<long long>() == step) {
            key = text_of(map, "key");
            found = FoundMap{text_of(block, "name") + " \u2014 " + text_of(map, "name"), {}};
          }
        }
      }
    }
    // The first item holding this plan decides; later items with the same plan id are not tried.
    if (!found) return std::nullopt;
    for (const Json& block : array_of(plan, "blocks")) {
      for (const Json& section : array_of(block, "sections")) {
        bool shows = false;
        // The step plays no part here: a section counts if any of its maps has the key, and then
        // all its placed slots are taken.
        for (const Json& map : array_of(section, "maps")) shows = shows || text_of(map, "key") == key;
        if (!shows) continue;
        for (const Json& slot : array_of(section, "slots")) {
          if (slot.contains("x") && slot.contains("y")) found->slots.push_back(slot);
        }
      }
    }
    return found;
  }
  return std::nullopt;
}

std::string map_svg(const FoundMap& map, long long step) {
  std::ostringstream svg;
  // SVG paints in document order, so the background, floor and room come first and the slots added
  // below end up on top.
  svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
         "width=\"1600\" height=\"900\" viewBox=\"0 0 1600 900\">\n"
         "<rect width=\"1600\" height=\"900\" fill=\"#1b1410\"/>\n"
         "<image href=\"/media/floor.png\" x=\"0\" y=\"0\" width=\"1600\" height=\"900\" "
         "preserveAspectRatio=\"none\" opacity=\"0.7\"/>\n"
         "<ellipse cx=\"800\" cy=\"480\" rx=\"640\" ry=\"330\" fill=\"#3a2618\" fill-opacity=\"0.6\" "
         "stroke=\"#c8772e\" stroke-width=\"10\"/>\n"
         "<path d=\"M 160 480 L 40 420 L 40 540 Z\" fill=\"#c8772e\"/>\n"
         // A boss portrait from a game database host outside the allowed ones: never shown.
         "<image href=\"https://images.gamedb.example/portraits/boss.png\" x=\"1420\" y=\"40\" "
         "width=\"140\" height=\"140\"/>\n"
         "<text x=\"60\" y=\"96\" font-family=\"sans-serif\" font-size=\"60\" font-weight=\"bold\" "
         "fill=\"#f4e3c1\">"
      << html_escape(map.title) << "</text>\n"
      << "<text x=\"60\" y=\"150\" font-family=\"sans-serif\" font-size=\"34\" fill=\"#d9c39a\">Step " << step
      << "</text>\n";
  for (const Json& slot : map.slots) {
    // Positions are percentages of the drawing: 100 x 16 is the width of 1600 and 100 x 9 the
    // height of 900, so 50, 50 lands at 800, 450. A value that isn't a number becomes 0, as
    // find_map checks only that x and y are present.
    double x = slot["x"].is_number() ? slot["x"].get<double>() * 16 : 0;
    double y = slot["y"].is_number() ? slot["y"].get<double>() * 9 : 0;
    std::string kind = text_of(slot, "kind");
    if (kind == "marker") {
      // Subtracting 32, half the picture's size, centres it on the position. The query is not part
      // of the path that the /media/ route looks up, so it doesn't affect which picture is found.
      svg << "<image xlink:href=\"/media/markers/" << html_escape(text_of(slot, "marker")) << ".png?size=64&amp;v=1\" x=\""
          << x - 32 << "\" y=\"" << y - 32 << "\" width=\"64\" height=\"64\"/>\n";
    } else if (kind == "label") {
      svg << "<text x=\"" << x << "\" y=\"" << y << "\" text-anchor=\"middle\" font-family=\"sans-serif\" "
          << "font-size=\"40\" fill=\"#9fe29f\">" << html_escape(text_of(slot, "label")) << "</text>\n";
    } else {
      // Takes every other kind, including a missing one, as a player. The name's baseline at y +
      // 64 clears the disc, whose outline ends at y + 29.
      svg << "<circle cx=\"" << x << "\" cy=\"" << y << "\" r=\"26\" fill=\"" << class_colour(text_of(slot, "class"))
          << "\" stroke=\"#1b1410\" stroke-width=\"6\"/>\n"
          << "<text x=\"" << x << "\" y=\"" << y + 64 << "\" text-anchor=\"middle\" font-family=\"sans-serif\" "
          << "font-size=\"32\" fill=\"#ffffff\">" << html_escape(text_of(slot, "player")) << "</text>\n";
    }
  }
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace

void add_map_routes(httplib::Server& server, DevState& state) {
  server.Get("/api/companion/map", [&state](const httplib::Request& req, httplib::Response& res) {
    if (!require_member(req, res, state)) return;
    long long step = -1;
    try {
      // An absent parameter arrives as empty text, which stoll rejects by throwing, as it does a
      // number out of range; both become a 400.
      step = std::stoll(req.get_param_value("step"));
    } catch (...) {
      return reply_text(res, 400, "step must be a number");
    }
    auto map = find_map(req.get_param_value("plan"), req.get_param_value("section"), step);
    if (!map) return reply_text(res, 404, "no such map");
    res.status = 200;
    res.set_content(map_svg(*map, step), "image/svg+xml");
  });
  // The pattern accepts anything below /media/, and the exact lookup in pictures() decides. No
  // file is opened, so an unknown path simply gets a 404.
  server.Get("/media/(.+)", [](const httplib::Request& req, httplib::Response& res) {
    auto it = pictures().find(req.path);
    if (it == pictures().end()) return reply_text(res, 404, "no such picture");
    res.status = 200;
    res.set_content(it->second, "image/png");
  });
}

}  // namespace devserver
