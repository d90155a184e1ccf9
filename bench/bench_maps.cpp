// Raid-plan map rendering: a realistic map (1920 x 1080, 200 shapes, text and
// three inlined PNG pictures) parsed, drawn and encoded, each step on its own
// and as a whole, beside the rsvg-convert program drawing the same document
// into a PNG of the same size (1024 x 1024, the map in the top 576 rows), the
// floor a user would otherwise reach for. All in one run.
//
//   bench_maps [benchmark flags]
//   bench_maps --write-map FILE    writes the map's SVG and exits
//
// Goals: drawing plus encoding within 1.2 times the bare librsvg work (parse
// and draw); encode_tga of a 1024 x 1024 canvas under 5 ms. The summary after
// the table gives the ratios twice: in CPU time (rsvg-convert's own, as a child
// process), which a busy shared machine disturbs less, and by the wall clock.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include <cairo.h>

#include "sync/maps/inline_pictures.hpp"
#include "sync/maps/render.hpp"
#include "sync/maps/tga.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string png_bytes(cairo_surface_t* surface) {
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

// A picture with some texture to it: a gradient crossed by rings.
std::string picture(int width, int height, double hue) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, width, height);
  cairo_pattern_add_color_stop_rgb(gradient, 0, 0.2 + hue * 0.5, 0.15, 0.1);
  cairo_pattern_add_color_stop_rgb(gradient, 1, 0.1, 0.2, 0.3 + hue * 0.4);
  cairo_set_source(cr, gradient);
  cairo_paint(cr);
  cairo_pattern_destroy(gradient);
  for (int i = 1; i < 12; ++i) {
    cairo_arc(cr, width / 2.0, height / 2.0, i * std::min(width, height) / 24.0, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 0.9, 0.6, 0.25);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  std::string png = png_bytes(surface);
  cairo_surface_destroy(surface);
  return png;
}


// The map: a floor picture, a room, 200 shapes (player discs with rings,
// arrows, zones, paths), 40 labels and two icon pictures.
std::string realistic_map() {
  std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='1920' height='1080' viewBox='0 0 1920 1080'>"
      "<defs><radialGradient id='glow'><stop offset='0' stop-color='#ffcc66'/>"
      "<stop offset='1' stop-color='#ffcc66' stop-opacity='0'/></radialGradient></defs>"
      "<rect width='1920' height='1080' fill='#1b1410'/>"
      "<image href='" + zw::picture_data_url(picture(960, 540, 0.3)) + "' width='1920' height='1080' preserveAspectRatio='none'/>"
      "<ellipse cx='960' cy='560' rx='780' ry='420' fill='#3a2618' fill-opacity='0.6' stroke='#c8772e' stroke-width='12'/>";
  char buffer[512];
  for (int i = 0; i < 200; ++i) {
    double x = 200 + std::fmod(i * 137.5, 1520.0), y = 180 + std::fmod(i * 71.3, 760.0);
    switch (i % 4) {
      case 0:
        std::snprintf(buffer, sizeof buffer,
                      "<circle cx='%.1f' cy='%.1f' r='26' fill='#69ccf0' stroke='#1b1410' stroke-width='6'/>", x, y);
        break;
      case 1:
        std::snprintf(buffer, sizeof buffer,
                      "<path d='M %.1f %.1f l 120 -40 l -20 30 l 60 10 z' fill='#c8772e' fill-opacity='0.8' "
                      "stroke='#ffffff' stroke-width='3'/>", x, y);
        break;
      case 2:
        std::snprintf(buffer, sizeof buffer,
                      "<rect x='%.1f' y='%.1f' width='90' height='60' rx='12' fill='url(#glow)' "
                      "stroke='#9482c9' stroke-width='4' stroke-dasharray='10 6'/>", x, y);
        break;
      default:
        std::snprintf(buffer, sizeof buffer,
                      "<polyline points='%.1f,%.1f %.1f,%.1f %.1f,%.1f' fill='none' stroke='#abd473' "
                      "stroke-width='5' stroke-linecap='round'/>", x, y, x + 60, y + 30, x + 20, y + 90);
    }
    svg += buffer;
  }
  for (int i = 0; i < 40; ++i) {
    std::snprintf(buffer, sizeof buffer,
                  "<text x='%d' y='%d' font-family='sans-serif' font-size='30' fill='#ffffff'>Raider %d</text>",
                  220 + (i % 8) * 190, 240 + (i / 8) * 150, i + 1);
    svg += buffer;
  }
  svg += "<text x='60' y='100' font-family='sans-serif' font-size='64' font-weight='bold' fill='#f4e3c1'>"
         "Lucifron \u2014 Pull</text>";
  svg += "<image href='" + zw::picture_data_url(picture(128, 128, 0.8)) + "' x='1700' y='60' width='160' height='160'/>";
  svg += "<image href='" + zw::picture_data_url(picture(128, 128, 0.1)) + "' x='1700' y='860' width='160' height='160'/>";
  svg += "</svg>";
  return svg;
}

const std::string& map_svg() {
  static const std::string svg = realistic_map();
  return svg;
}

zw::MapDrawing parsed() {
  auto drawing = zw::parse_map_svg(map_svg());
  if (!drawing) throw std::runtime_error(drawing.error());
  return std::move(*drawing);
}

void BM_Parse(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(parsed());
}

// Every draw gets a fresh parse (paused), so no picture decoded by an earlier
// draw is reused.
void BM_Draw(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    zw::MapDrawing drawing = parsed();
    state.ResumeTiming();
    benchmark::DoNotOptimize(zw::draw_map(drawing));
  }
}

void BM_ParseAndDraw(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(zw::draw_map(parsed()));
}

void BM_EncodeMap(benchmark::State& state) {
  const zw::Canvas canvas = zw::draw_map(parsed());
  for (auto _ : state) benchmark::DoNotOptimize(zw::encode_tga(canvas));
}

// Every pixel half-transparent: every channel goes back through the alpha.
void BM_EncodeTranslucent(benchmark::State& state) {
  zw::Canvas canvas(1024, 1024);
  for (std::size_t i = 0; i < canvas.pixels.size(); ++i) {
    canvas.pixels[i] = zw::Canvas::argb(128, std::uint8_t(i % 129), std::uint8_t(i / 1024 % 129), 64);
  }
  for (auto _ : state) benchmark::DoNotOptimize(zw::encode_tga(canvas));
}

void BM_RenderMapTexture(benchmark::State& state) {
  for (auto _ : state) {
    auto tga = zw::render_map_texture(map_svg());
    if (!tga) state.SkipWithError(tga.error().c_str());
    benchmark::DoNotOptimize(tga);
  }
}

// rsvg-convert reading the same document from a file and writing a PNG of the
// texture's size with the map in its top 576 rows.
void BM_RsvgConvert(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("zw-bench-maps-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "map.svg", std::ios::binary) << map_svg();
  const std::string in = (dir / "map.svg").string(), out = (dir / "map.png").string();
  std::vector<std::string> args = {"rsvg-convert", "-w", "1024", "-h", "576", "--page-width", "1024",
                                   "--page-height", "1024", "--top", "0", "--left", "0", in, "-o", out};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  rusage before{};
  ::getrusage(RUSAGE_CHILDREN, &before);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawnp(&pid, "rsvg-convert", nullptr, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("rsvg-convert could not be started (Debian package librsvg2-bin)");
      break;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("rsvg-convert failed");
      break;
    }
  }
  rusage after{};
  ::getrusage(RUSAGE_CHILDREN, &after);
  auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  const double child_ms = ms(after.ru_utime) - ms(before.ru_utime) + ms(after.ru_stime) - ms(before.ru_stime);
  state.counters["child_cpu_ms"] = child_ms / static_cast<double>(state.iterations());
  fs::remove_all(dir);
}

BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_Draw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_ParseAndDraw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_EncodeMap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);
BENCHMARK(BM_EncodeTranslucent)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);
BENCHMARK(BM_RenderMapTexture)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_RsvgConvert)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      cpu_[r.benchmark_name()] = r.GetAdjustedCPUTime();
      wall_[r.benchmark_name()] = r.GetAdjustedRealTime();
      if (auto child = r.counters.find("child_cpu_ms"); child != r.counters.end()) child_cpu_ = child->second;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto get = [](const std::map<std::string, double>& times, const std::string& prefix) {
      for (const auto& [name, ms] : times) {
        if (name.rfind(prefix, 0) == 0) return ms;
      }
      return 0.0;
    };
    for (const auto* times : {&cpu_, &wall_}) {
      const bool cpu = times == &cpu_;
      const double parse = get(*times, "BM_Parse/"), draw = get(*times, "BM_Draw/");
      const double bare = get(*times, "BM_ParseAndDraw/"), encode = get(*times, "BM_EncodeMap/");
      const double translucent = get(*times, "BM_EncodeTranslucent/"), whole = get(*times, "BM_RenderMapTexture/");
      const double convert = cpu ? child_cpu_ : get(*times, "BM_RsvgConvert/");
      std::printf("\n%s (map of %.0f kB): parse %.2f ms, draw %.2f ms, encode %.2f ms, whole %.2f ms\n",
                  cpu ? "CPU time" : "wall clock", map_svg().size() / 1024.0, parse, draw, encode, whole);
      if (bare > 0) std::printf("  whole / bare librsvg parse and draw (%.2f ms): %.3f (goal: at most 1.2)\n", bare, whole / bare);
      if (convert > 0) {
        std::printf("  whole / rsvg-convert to a 1024 x 1024 PNG (%.2f ms%s): %.3f\n", convert,
                    cpu ? ", the child's CPU time" : "", whole / convert);
      }
      std::printf("  encode_tga of 1024 x 1024: %.2f ms for the map, %.2f ms all half-transparent (goal: under 5 ms)\n",
                  encode, translucent);
    }
  }

 private:
  std::map<std::string, double> cpu_, wall_;
  double child_cpu_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  // --write-map FILE: only writes the map's SVG (bench/maps/windows-vs-rsvg draws it).
  if (argc == 3 && std::string(argv[1]) == "--write-map") {
    std::ofstream(argv[2], std::ios::binary) << map_svg();
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
