// Guarded file opening and memory.
#include "data/memory.h"

#include "data/data_files.h"
#include "data/messages.h"

namespace game {
namespace {

// Memory that a standard container cannot get ends the game on the path of the game's own
// records, fatal error 11; a second failure while that path runs ends at once.
void container_memory_exhausted() {
  static bool ending = false;
  if (ending) end_process(255);
  ending = true;
  fatal_crit(11);
}

[[maybe_unused]] const bool container_memory_guarded =
    (std::set_new_handler(container_memory_exhausted), true);

}  // namespace

std::vector<std::uint8_t> open_file_or_die(const char* name) {
  std::vector<std::uint8_t> bytes;
  if (!load_data_file(name, bytes)) fatal_crit_args3(10, name, 0, 0);
  return bytes;
}

void* alloc_or_die(std::size_t size) { return alloc_block(size, 11); }

void* alloc_block(std::size_t size, int fatal_number) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) fatal_crit(fatal_number);
  return block;
}

void free_block(void* block, std::size_t size) {
  if (block == nullptr) return;
  std::memset(block, 0x55, size);
  std::free(block);
}

}  // namespace game
