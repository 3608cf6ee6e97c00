// Files: plain names only, looked up case-insensitively in the data, sounds and user
// directories; writes go to "<name>.part" in the user directory and are renamed on success.
#include "platform/files.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {

// Resolves a game's file name to a path in one of three configured directories and hands out
// stdio-backed handles for it. Opening checks the name first, then matches it against the disk and
// a cached listing for each directory. A handle stays on one global list from its opening until
// file_close or file_abandon unlinks and deletes it, so it must not be used after either call. A
// write handle collects its errors in `failed`, and the target name changes only when file_close
// finds none. Creating, finishing, abandoning or removing a file marks the affected listing stale.
struct file_handle {
  std::FILE* stream;
  bool writing;
  bool failed;         // a write went wrong: the close discards the file
  int directory;       // the directory the file lives in
  std::string path;    // open path (the ".part" file for writes)
  std::string target;  // writes: the final path
  file_handle* next;   // the list of open handles, closed at exit
};

namespace {

enum directory_id : int { user_dir = 0, data_dir = 1, sounds_dir = 2, directory_count = 3 };

// While `valid` is false the names mean nothing, and the next lookup that needs them lists the
// directory again.
struct directory_cache {
  bool valid;
  std::vector<std::string> names;  // regular files, byte order
};

std::array<directory_cache, directory_count> caches{};
file_handle* open_handles = nullptr;

const std::string& directory_path(int d) {
  const platform_config& c = platform_settings();
  if (d == user_dir) return c.user_dir;
  if (d == data_dir) return c.data_dir;
  return c.sounds_dir;
}

// The directories searched for an area, in order.
int area_directories(file_area area, std::array<int, 2>& out) {
  // The order decides which file wins: for the game area a file in the user directory hides one of
  // the same name in the data directory. Single-directory areas fill both slots, but the returned
  // count of 1 keeps the second from being searched.
  switch (area) {
    case file_area::game:
      out = {user_dir, data_dir};
      return 2;
    case file_area::sounds:
      out = {sounds_dir, sounds_dir};
      return 1;
    case file_area::user:
      out = {user_dir, user_dir};
      return 1;
  }
  return 0;
}

// Folds ASCII letters only and ignores the locale, so a name matches the same way on every host.
char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_folded(const std::string& a, const char* b) {
  std::size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

std::string folded(const std::string& s) {
  std::string r = s;
  for (char& c : r) c = fold(c);
  return r;
}

// A plain file name: no path of any kind can be formed from it.
bool plain_name(const char* name, bool pattern) {
  if (!name) return false;
  std::size_t n = std::strlen(name);
  if (n == 0 || n > 255) return false;
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  if (name[0] == ' ' || name[n - 1] == ' ') return false;
  for (std::size_t i = 0; i < n; ++i) {
    auto c = static_cast<unsigned char>(name[i]);
    // Only printable ASCII passes, so control characters and bytes of multi-byte characters are
    // refused.
    if (c < 32 || c > 126) return false;
    if (std::strchr("/\\:\"<>|", c)) return false;
    // Wildcards are accepted only for the pattern of file_find; a name to open, write or remove
    // may not hold them.
    if (!pattern && (c == '*' || c == '?')) return false;
  }
  return true;
}

bool regular_file(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void read_listing(int d) {
  directory_cache& cache = caches[static_cast<std::size_t>(d)];
  cache.names.clear();
  // Set before the directory is read, so one that cannot be opened counts as a valid empty listing
  // and is not retried on each lookup.
  cache.valid = true;
  std::error_code ec;
  std::filesystem::directory_iterator it(directory_path(d), ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code e2;
    if (it->is_regular_file(e2)) cache.names.push_back(it->path().filename().string());
  }
  std::sort(cache.names.begin(), cache.names.end());
}

void invalidate(int d) { caches[static_cast<std::size_t>(d)].valid = false; }

// The entry of directory d that the name stands for: the exact name when it exists, else the
// first case-folded match in byte order. The listing is read again once after a miss, so a
// file added behind the cache is found.
bool find_in(int d, const char* name, std::string& entry) {
  const std::string& dir = directory_path(d);
  if (dir.empty()) return false;
  // An exact name is settled by the file system alone, without the cache, so it wins over any
  // other spelling.
  if (regular_file(dir + "/" + name)) {
    entry = name;
    return true;
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    directory_cache& cache = caches[static_cast<std::size_t>(d)];
    if (!cache.valid || attempt == 1) read_listing(d);
    for (const std::string& n : cache.names) {
      // The cached name is checked on disk again, since the file may have gone after the listing
      // was read. With SAVE.IVG and save.ivg both present, a request for Save.ivg gives SAVE.IVG,
      // because capitals sort first in byte order.
      if (same_folded(n, name) && regular_file(dir + "/" + n)) {
        entry = n;
        return true;
      }
    }
  }
  return false;
}

// `dir` and `path` are set only on success; after a false return they keep what the caller put
// there.
bool locate(const char* name, file_area area, int& dir, std::string& path) {
  if (!plain_name(name, false)) return false;
  std::array<int, 2> dirs{};
  int count = area_directories(area, dirs);
  for (int i = 0; i < count; ++i) {
    std::string entry;
    int d = dirs[static_cast<std::size_t>(i)];
    if (find_in(d, name, entry)) {
      dir = d;
      path = directory_path(d) + "/" + entry;
      return true;
    }
  }
  return false;
}

void link_handle(file_handle* f) {
  f->next = open_handles;
  open_handles = f;
}

void unlink_handle(file_handle* f) {
  // Walks the links rather than the nodes, so removing the head needs no separate case. A handle
  // that is not on the list changes nothing.
  for (file_handle** p = &open_handles; *p; p = &(*p)->next) {
    if (*p == f) {
      *p = f->next;
      return;
    }
  }
}

// "*" matches any run, "?" one character, case folded.
bool match_part(const char* p, const char* s) {
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*s) {
    if (*p == '?' || (*p != '*' && *p && fold(*p) == fold(*s))) {
      ++p;
      ++s;
    } else if (*p == '*') {
      star = p++;
      resume = s;
    } else if (star) {
      // Lets the last star take one more character and matches the rest of the pattern again from
      // there.
      p = star + 1;
      s = ++resume;
    } else {
      return false;
    }
  }
  while (*p == '*') ++p;
  return *p == '\0';
}

// Names of at most one dot, 1..8 characters before it and 0..3 after: the form the game keeps.
bool short_name(const std::string& name, std::string& base, std::string& ext) {
  // Both "save.ivg.part" (two dots) and "save.part" (four characters after the dot) fail here, so
  // files still being written do not show up in file_find. A name such as ".cfg" fails for its
  // empty base.
  std::size_t dot = name.find('.');
  if (dot != std::string::npos && name.find('.', dot + 1) != std::string::npos) return false;
  base = dot == std::string::npos ? name : name.substr(0, dot);
  ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  return !base.empty() && base.size() <= 8 && ext.size() <= 3;
}

}  // namespace

namespace core {

void files_reset() {
  for (directory_cache& c : caches) c = {};
}

void files_close_all() {
  // Both calls unlink the handle they are given, so the head moves on and the loop ends.
  // Unfinished writes are abandoned rather than closed, so a half-written file does not replace
  // the old one.
  while (open_handles) {
    file_handle* f = open_handles;
    if (f->writing) {
      file_abandon(f);
    } else {
      file_close(f);
    }
  }
  files_reset();
}

}  // namespace core

file_handle* file_open_read(const char* name, file_area area) {
  int dir = 0;
  std::string path;
  if (!locate(name, area, dir, path)) return nullptr;
  std::FILE* s = std::fopen(path.c_str(), "rb");
  if (!s) return nullptr;
  auto* f = new file_handle{s, false, false, dir, path, {}, nullptr};
  link_handle(f);
  return f;
}

namespace {

// Flushes a folder's entries to disk (a rename is only durable once its folder is).
void sync_folder(const std::string& path) {
  if (path.empty()) return;
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

file_handle* file_open_write(const char* name) {
  if (!plain_name(name, false)) return nullptr;
  const std::string& dir = directory_path(user_dir);
  if (dir.empty()) return nullptr;
  std::string entry;
  // An entry of the same name in another case is the one replaced.
  if (!find_in(user_dir, name, entry)) entry = name;
  std::string target = dir + "/" + entry;
  std::string part = target + ".part";
  std::FILE* s = std::fopen(part.c_str(), "wb");
  // Opening may have created the ".part" file, so the listing is stale from here on.
  invalidate(user_dir);
  if (!s) return nullptr;
  auto* f = new file_handle{s, true, false, user_dir, part, target, nullptr};
  link_handle(f);
  return f;
}

std::size_t file_read(file_handle* file, void* buffer, std::size_t bytes) {
  if (!file || file->writing || !buffer || bytes == 0) return 0;
  return std::fread(buffer, 1, bytes, file->stream);
}

// Reads up to and including the LF, or size - 1 characters if that comes first; the rest of a long
// line comes with the next call. With size 5, "ABCDEF" and a line end read as "ABCD", then "EF"
// with its LF. False means nothing was read, as at the end of the file or with size 1.
bool file_read_line(file_handle* file, char* buffer, int size) {
  if (!file || file->writing || !buffer || size < 1) return false;
  int n = 0;
  while (n < size - 1) {
    int c = std::getc(file->stream);
    if (c == EOF) break;
    if (c == '\r') {
      int next = std::getc(file->stream);
      if (next == '\n') {
        c = '\n';  // CR LF reads as LF
      } else if (next != EOF) {
        // A CR without an LF stays in the text as an ordinary character, and the one read ahead
        // goes back.
        std::ungetc(next, file->stream);
      }
    }
    buffer[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buffer[n] = '\0';
  return n > 0;
}

std::size_t file_write(file_handle* file, const void* data, std::size_t bytes) {
  if (!file || !file->writing || (!data && bytes > 0)) return 0;
  if (bytes == 0) return 0;
  // A failure sticks: later writes are refused, so the close cannot put a file with a gap in
  // place.
  if (file->failed) return 0;
  if (!core::headless_write_allowed(bytes)) {
    file->failed = true;
    return 0;
  }
  std::size_t n = std::fwrite(data, 1, bytes, file->stream);
  if (n != bytes) file->failed = true;
  return n;
}

bool file_write_text(file_handle* file, const char* text) {
  if (!text) return false;
  std::size_t n = std::strlen(text);
  // Empty text makes both counts 0 even without a handle, so the handle and its state are tested
  // as well.
  return file_write(file, text, n) == n && file && !file->failed;
}

bool file_seek(file_handle* file, std::int64_t offset, file_origin origin) {
  if (!file) return false;
  std::int64_t base = 0;
  if (origin == file_origin::current) {
    base = file_tell(file);
  } else if (origin == file_origin::end) {
    base = file_size(file);
  }
  // Refuses a base of -1 from a failed tell or size, and a target before the start. In a 100-byte
  // file, -100 from the end gives 0, while -101 is refused.
  if (base < 0 || offset < -base) return false;
  std::int64_t target = base + offset;
  return std::fseek(file->stream, static_cast<long>(target), SEEK_SET) == 0;
}

std::int64_t file_tell(file_handle* file) {
  if (!file) return -1;
  return std::ftell(file->stream);
}

std::int64_t file_size(file_handle* file) {
  if (!file) return -1;
  // Bytes still in the stream's buffer are not in the size the system reports, so they are flushed
  // first.
  if (file->writing) std::fflush(file->stream);
  struct stat st {};
  if (::fstat(fileno(file->stream), &st) != 0) return -1;
  return st.st_size;
}

bool file_close(file_handle* file) {
  if (!file) return false;
  unlink_handle(file);
  bool ok = true;
  if (file->writing) {
    if (std::fflush(file->stream) != 0 || std::ferror(file->stream)) file->failed = true;
    // The new contents reach the disk before the name points at them, and the folder's
    // entry after: a power cut leaves either the old file or the whole new one.
    if (!file->failed && ::fsync(fileno(file->stream)) != 0) file->failed = true;
    // The stream is closed even after a failure, to release it; a close error still counts, and so
    // must come before the rename.
    if (std::fclose(file->stream) != 0) file->failed = true;
    if (!file->failed && std::rename(file->path.c_str(), file->target.c_str()) != 0) {
      file->failed = true;
    }
    if (file->failed) {
      std::remove(file->path.c_str());
    } else {
      sync_folder(directory_path(file->directory));
    }
    ok = !file->failed;
    invalidate(file->directory);
  } else {
    std::fclose(file->stream);
  }
  delete file;
  return ok;
}

// Leaves the target untouched, since only the ".part" file was ever written. A read handle is
// simply closed.
void file_abandon(file_handle* file) {
  if (!file) return;
  if (!file->writing) {
    file_close(file);
    return;
  }
  unlink_handle(file);
  std::fclose(file->stream);
  std::remove(file->path.c_str());
  invalidate(file->directory);
  delete file;
}

bool file_load(const char* name, std::vector<std::uint8_t>& bytes, file_area area) {
  file_handle* f = file_open_read(name, area);
  if (!f) return false;
  std::int64_t size = file_size(f);
  bool ok = size >= 0;
  if (ok) {
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    ok = file_read(f, data.data(), data.size()) == data.size();
    // `bytes` is replaced only after a complete read, so a failed load leaves the caller's data as
    // it was. An empty file loads as an empty vector and counts as success.
    if (ok) bytes = std::move(data);
  }
  file_close(f);
  return ok;
}

bool file_exists(const char* name, file_area area) {
  int dir = 0;
  std::string path;
  return locate(name, area, dir, path);
}

int file_find(const char* pattern, std::vector<std::string>& names, file_area area) {
  names.clear();
  if (!plain_name(pattern, true)) return 0;
  std::string pat = pattern;
  // Base and extension are matched apart: "*.ivg" splits into "*" and "ivg". A pattern without a
  // dot has an empty extension part, so "*" alone finds only names without an extension.
  std::size_t dot = pat.rfind('.');
  std::string pbase = dot == std::string::npos ? pat : pat.substr(0, dot);
  std::string pext = dot == std::string::npos ? std::string() : pat.substr(dot + 1);
  std::array<int, 2> dirs{};
  int count = area_directories(area, dirs);
  std::vector<std::pair<std::string, std::string>> found;  // (folded, name)
  for (int i = 0; i < count; ++i) {
    int d = dirs[static_cast<std::size_t>(i)];
    if (directory_path(d).empty()) continue;
    // Lists the directory afresh each time, so files added or removed by other programs are seen.
    read_listing(d);
    for (const std::string& n : caches[static_cast<std::size_t>(d)].names) {
      std::string base, ext;
      if (!short_name(n, base, ext)) continue;
      if (!match_part(pbase.c_str(), base.c_str()) || !match_part(pext.c_str(), ext.c_str())) {
        continue;
      }
      std::string key = folded(n);
      // The user directory comes first in the game area, so its file hides a data file whose name
      // differs at most in case, as in locate. Within one directory the first name in byte order
      // is kept.
      bool hidden =
          std::any_of(found.begin(), found.end(), [&](const auto& e) { return e.first == key; });
      if (!hidden) found.emplace_back(key, n);
    }
  }
  std::sort(found.begin(), found.end());
  for (auto& e : found) names.push_back(e.second);
  return static_cast<int>(names.size());
}

std::int64_t file_free_space() {
  // An override of -2 means there is none; other values, -1 included, are returned as they are.
  std::int64_t forced = core::headless_active() ? core::headless_free_space_override() : -2;
  if (forced != -2) return forced;
  const std::string& dir = directory_path(user_dir);
  struct statvfs st {};
  if (dir.empty() || ::statvfs(dir.c_str(), &st) != 0) return -1;
  auto bytes = static_cast<unsigned long long>(st.f_bavail) * st.f_frsize;
  // Caps the result at the largest signed 32-bit number, so 4 GB free is reported as 2147483647.
  // -1 means the space could not be found out.
  return bytes > 2147483647ULL ? 2147483647LL : static_cast<std::int64_t>(bytes);
}

// Only the user directory is touched. If the data directory has a file of the same name, the game
// area finds that one again afterwards.
bool file_remove(const char* name) {
  if (!plain_name(name, false)) return false;
  std::string entry;
  if (!find_in(user_dir, name, entry)) return false;
  bool ok = std::remove((directory_path(user_dir) + "/" + entry).c_str()) == 0;
  invalidate(user_dir);
  return ok;
}

}  // namespace platform
