// render-map-files [-n N] MAP.svg...: the map renderer of this build (librsvg
// on Linux, the WebAssembly renderer on Windows) turning each SVG file into a
// texture N times (after one render that is not counted), one line per file:
//   NAME  ms-per-render
// then this process's peak memory: "peak-memory-kib K" (peak resident set on
// Linux, peak working set on Windows). Used by bench/maps/windows-vs-rsvg.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include "sync/maps/render.hpp"

namespace {

long peak_memory_kib() {
#ifdef _WIN32
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
  return long(counters.PeakWorkingSetSize / 1024);
#else
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 10;
  int first = 1;
  if (argc > 2 && std::string(argv[1]) == "-n") {
    rounds = std::max(1, std::atoi(argv[2]));
    first = 3;
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: render-map-files [-n N] MAP.svg...\n");
    return 2;
  }
  int status = 0;
  for (int a = first; a < argc; ++a) {
    std::ifstream in(argv[a], std::ios::binary);
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto warm = zw::render_map_texture(svg);
    if (!warm) {
      std::printf("%s failed: %s\n", argv[a], warm.error().c_str());
      status = 1;
      continue;
    }
    auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r) {
      auto tga = zw::render_map_texture(svg);
      if (!tga) status = 1;
    }
    std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    std::printf("%s %.2f\n", std::filesystem::path(argv[a]).filename().string().c_str(), spent.count() / rounds);
  }
  std::printf("peak-memory-kib %ld\n", peak_memory_kib());
  return status;
}
