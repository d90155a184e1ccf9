// generate-saved-variables PATH [SEED] [--small]: writes the large guild
// Zestwick.lua of the benchmarks (about 20 MB) to PATH, or with --small one
// of about 20 kB. Files written with different seeds stand for different
// accounts of the same guild.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "support/guild_saved_variables.hpp"

int main(int argc, char** argv) {
  bool small = argc > 2 && std::string_view(argv[argc - 1]) == "--small";
  if (small) --argc;
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: generate-saved-variables PATH [SEED] [--small]\n");
    return 2;
  }
  auto seed = argc == 3 ? static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 1u;
  zwbench::GuildFileShape shape = small ? zwbench::small_guild_shape(seed) : zwbench::GuildFileShape{};
  shape.seed = seed;
  try {
    auto size = zwbench::write_guild_saved_variables(argv[1], shape);
    std::printf("%s: %ju bytes\n", argv[1], size);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "generate-saved-variables: %s\n", e.what());
    return 1;
  }
  return 0;
}
