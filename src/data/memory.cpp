// Guarded file opening and memory.
#include "data/memory.h"

#include "data/data_files.h"
#include "data/messages.h"

namespace game {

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
