// Minimal PNG writer (RGB, stored deflate blocks) for the map preview pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mapgen {

// Writes width x height RGB pixels (3 bytes each, rows top to bottom); false on failure.
bool write_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);

}  // namespace mapgen
