// Files of the game: data, sounds and user areas, case-insensitive names, atomic writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class file_area : int { game = 0, sounds = 1, user = 2 };
enum class file_origin : int { start = 0, current = 1, end = 2 };
struct file_handle;  // opaque, buffered

file_handle* file_open_read(const char* name, file_area area = file_area::game);
file_handle* file_open_write(const char* name);  // in the user directory
std::size_t file_read(file_handle* file, void* buffer, std::size_t bytes);
bool file_read_line(file_handle* file, char* buffer, int size);
std::size_t file_write(file_handle* file, const void* data, std::size_t bytes);
bool file_write_text(file_handle* file, const char* text);
bool file_seek(file_handle* file, std::int64_t offset, file_origin origin);
std::int64_t file_tell(file_handle* file);
std::int64_t file_size(file_handle* file);
bool file_close(file_handle* file);
void file_abandon(file_handle* file);  // a write handle: discard, keep the old file
bool file_load(const char* name, std::vector<std::uint8_t>& bytes,
               file_area area = file_area::game);
bool file_exists(const char* name, file_area area = file_area::game);
int file_find(const char* pattern, std::vector<std::string>& names,
              file_area area = file_area::game);
std::int64_t file_free_space();
bool file_remove(const char* name);  // user directory only

}  // namespace platform
