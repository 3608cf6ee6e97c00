// Guarded file opening and memory: every failure is a numbered fatal error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace game {

// The whole content of a data file; fatal error 10 naming the file when it cannot be read.
std::vector<std::uint8_t> open_file_or_die(const char* name);

// `size` bytes, not cleared; fatal error 11 when memory is exhausted.
void* alloc_or_die(std::size_t size);

// `size` bytes, not cleared; the fatal error `fatal_number` when memory is exhausted.
void* alloc_block(std::size_t size, int fatal_number);

// Fills a block with 0x55 and releases it: a stale pointer into it then reads garbage that
// shows, not a plausible old value.
void free_block(void* block, std::size_t size);

// A new zeroed record; the fatal error `fatal_number` when memory is exhausted.
template <class T>
T* new_record(int fatal_number) {
  return new (alloc_block(sizeof(T), fatal_number)) T{};
}

// `count` new zeroed records in one block.
template <class T>
T* new_records(std::size_t count, int fatal_number) {
  T* first = static_cast<T*>(alloc_block(sizeof(T) * (count == 0 ? 1 : count), fatal_number));
  for (std::size_t i = 0; i < count; ++i) new (first + i) T{};
  return first;
}

// Releases a record made by new_record (0x55 first) and makes the pointer null.
template <class T>
void free_record(T*& record) {
  if (record == nullptr) return;
  free_block(record, sizeof(T));
  record = nullptr;
}

// Releases `count` records made by new_records and makes the pointer null.
template <class T>
void free_records(T*& first, std::size_t count) {
  if (first == nullptr) return;
  free_block(first, sizeof(T) * (count == 0 ? 1 : count));
  first = nullptr;
}

// Releases a byte block (a picture) of `size` bytes and makes the pointer null.
inline void free_bytes(std::uint8_t*& block, std::size_t size) {
  if (block == nullptr) return;
  free_block(block, size);
  block = nullptr;
}

}  // namespace game
