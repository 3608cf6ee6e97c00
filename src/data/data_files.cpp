// Data files and the process end on the standard library, until the platform layer's files
// and exit are in place.
#include "data/data_files.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace game {

namespace {

// The data directory: IV_DATA_DIR when set, else the current directory.
std::string data_path(const char* name) {
  const char* dir = std::getenv("IV_DATA_DIR");
  std::string path = dir != nullptr && *dir != '\0' ? dir : ".";
  path += '/';
  path += name;
  return path;
}

bool plain_name(const char* name) {
  if (name == nullptr || *name == '\0') return false;
  for (const char* c = name; *c != '\0'; ++c) {
    if (*c == '/' || *c == '\\' || *c == ':') return false;
  }
  return std::string(name) != "." && std::string(name) != "..";
}

}  // namespace

bool load_data_file(const char* name, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  if (!plain_name(name)) return false;
  std::FILE* file = std::fopen(data_path(name).c_str(), "rb");
  if (file == nullptr) return false;
  std::uint8_t block[4096];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
    bytes.insert(bytes.end(), block, block + got);
  }
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  if (!ok) bytes.clear();
  return ok;
}

void report_fatal_text(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
  std::fputs(text, stderr);
  std::fflush(stderr);
}

void end_process(int status) { std::exit(status & 255); }

}  // namespace game
