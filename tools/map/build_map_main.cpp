// Map builder: writes "binmap.bin", the control files and the line files from assets/.
#include <cstdio>
#include <cstring>
#include <string>

#include "map_build.h"

// Reads the option pairs, then runs the read, build and write stages in a fixed order, so that a
// fault in the sources ends the program before any output is touched; it returns 2 for missing
// options and 1 when a write fails.
int main(int argc, char** argv) {
  std::string assets;
  std::string out;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--assets") == 0) assets = argv[i + 1];
    else if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
  }
  if (assets.empty() || out.empty()) {
    std::fprintf(stderr, "usage: map_builder --assets DIR --out DIR\n");
    return 2;
  }
  const mapgen::map_sources src = mapgen::read_sources(assets);
  const mapgen::hex_cells map = mapgen::build_hex_map(src);
  const auto cons = mapgen::build_control_files(src, map);
  const auto lines = mapgen::build_line_files(src, map);
  return mapgen::write_map_files(out, map, cons, lines) ? 0 : 1;
}
