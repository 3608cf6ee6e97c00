// FLI/FLC animations: frames decoded into the player's own buffer, every read and write checked
// against its chunk and the frame, each frame shown at the animation's own speed.
#include <array>
#include <cstring>
#include <vector>

#include "platform/files.h"
#include "platform/internal.h"
#include "platform/picture.h"
#include "platform/timer.h"
#include "platform/video.h"

namespace platform {

// Holds one open animation. flic_open checks the header and records where the frames start,
// flic_next_frame decodes them in order into `pixels` and puts the result on the screen, and
// flic_close frees the player. `pixels` has to survive from one frame to the next, because the
// delta chunks change just parts of the previous picture. A failed decode moves `next` to the end,
// so no more frames come after it.
struct flic_player {
  std::vector<std::uint8_t> file;
  std::vector<std::size_t> frames;  // offsets of the frame chunks
  int width, height;
  std::int64_t period_us;
  std::vector<std::uint8_t> pixels;
  int next;
  std::int64_t due_us;  // -1 before the first frame
};

namespace {

constexpr int magic_fli = 0xAF11;
constexpr int magic_flc = 0xAF12;
constexpr int frame_type = 0xF1FA;
constexpr int prefix_type = 0xF100;
constexpr std::int64_t max_period_us = 1000000;

std::uint32_t u32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
int u16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

// A bounded reader over one chunk: every read past its end sets `failed` and gives 0.
struct reader {
  const std::uint8_t* p;
  std::size_t size, at;
  bool failed;
  int byte() {
    if (at + 1 > size) {
      failed = true;
      return 0;
    }
    return p[at++];
  }
  int word() {
    int lo = byte();
    return lo | (byte() << 8);
  }
  int sbyte() { return static_cast<std::int8_t>(byte()); }
};

// A packet skips some colours and then sets a run of them, with `index` carrying on from the
// previous run. Skip 10 and count 5 set colours 10 to 14; a following skip of 2 then starts at 17.
bool palette_chunk(reader& r, bool six_bit) {
  int packets = r.word();
  int index = 0;
  for (int k = 0; k < packets && !r.failed; ++k) {
    index += r.byte();
    int count = r.byte();
    // A byte cannot hold 256, so 0 stands for the full palette, which passes the next check only
    // from index 0.
    if (count == 0) count = 256;
    if (index + count > 256) return false;
    std::array<std::uint8_t, 768> rgb{};
    for (int i = 0; i < count * 3; ++i) {
      int c = r.byte();
      // palette_set is given six-bit levels here: an eight-bit 255 becomes 63, while values from a
      // six-bit chunk pass unchanged.
      rgb[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(six_bit ? c : c >> 2);
    }
    // Checked before palette_set, so a truncated packet does not load the zeros that the reader
    // gives for missing bytes.
    if (r.failed) return false;
    palette_set(index, count, rgb.data());
    index += count;
  }
  return !r.failed;
}

// Decodes a delta made of two-byte units. `lines` counts the lines that carry packets and leaves
// out the skipped ones, which is why y is kept apart from l.
bool word_delta(reader& r, flic_player& f) {
  int lines = r.word();
  int y = 0;
  for (int l = 0; l < lines && !r.failed; ++l) {
    int packets = 0;
    for (;;) {  // option words before the packet count
      int w = r.word();
      if (r.failed) return false;
      if ((w & 0xC000) == 0xC000) {
        // The skip is stored as a negative number, so subtracting it moves down: 0xFFFD is -3 and
        // raises y by 3.
        y -= static_cast<std::int16_t>(w);
      } else if ((w & 0xC000) == 0x8000) {
        if (y < 0 || y >= f.height) return false;
        // Packets write pixels in pairs, so the last pixel of an odd width needs this word of its
        // own; the low byte is the colour.
        f.pixels[static_cast<std::size_t>(y * f.width + f.width - 1)] =
            static_cast<std::uint8_t>(w);
      } else if ((w & 0xC000) == 0) {
        packets = w;
        break;
      } else {
        return false;
      }
    }
    if (y < 0 || y >= f.height) return false;
    std::uint8_t* row = f.pixels.data() + static_cast<std::ptrdiff_t>(y) * f.width;
    int x = 0;
    for (int p = 0; p < packets; ++p) {
      x += r.byte();
      // The sign picks the form of the packet: 3 copies six bytes from the chunk, -3 writes the
      // next two bytes three times over.
      int count = r.sbyte();
      if (r.failed) return false;
      if (count >= 0) {
        if (x + 2 * count > f.width) return false;
        for (int i = 0; i < 2 * count; ++i) row[x++] = static_cast<std::uint8_t>(r.byte());
      } else {
        int a = r.byte(), b = r.byte();
        if (x + 2 * -count > f.width) return false;
        for (int i = 0; i < -count; ++i) {
          row[x++] = static_cast<std::uint8_t>(a);
          row[x++] = static_cast<std::uint8_t>(b);
        }
      }
    }
    ++y;
  }
  return !r.failed;
}

// Changes one block of adjacent lines from `first` on; an unchanged line inside the block still
// has its packet count, 0. A positive count copies and a negative one repeats, the reverse of
// byte_run.
bool byte_delta(reader& r, flic_player& f) {
  int first = r.word(), lines = r.word();
  if (r.failed || first + lines > f.height) return false;
  for (int l = 0; l < lines; ++l) {
    std::uint8_t* row = f.pixels.data() + static_cast<std::ptrdiff_t>(first + l) * f.width;
    int packets = r.byte();
    int x = 0;
    for (int p = 0; p < packets; ++p) {
      x += r.byte();
      int count = r.sbyte();
      if (r.failed) return false;
      int n = count >= 0 ? count : -count;
      if (x + n > f.width) return false;
      if (count >= 0) {
        for (int i = 0; i < n; ++i) row[x++] = static_cast<std::uint8_t>(r.byte());
      } else {
        auto v = static_cast<std::uint8_t>(r.byte());
        for (int i = 0; i < n; ++i) row[x++] = v;
      }
    }
  }
  return !r.failed;
}

// Rebuilds the whole picture, so it needs nothing from the frame before. A line ends when its runs
// add up to the width, and a run that would cross the edge fails the frame.
bool byte_run(reader& r, flic_player& f) {
  for (int y = 0; y < f.height; ++y) {
    std::uint8_t* row = f.pixels.data() + static_cast<std::ptrdiff_t>(y) * f.width;
    r.byte();  // the packet count of old files; the width decides
    int x = 0;
    while (x < f.width) {
      int count = r.sbyte();
      if (r.failed) return false;
      int n = count >= 0 ? count : -count;
      if (x + n > f.width) return false;
      if (count >= 0) {
        auto v = static_cast<std::uint8_t>(r.byte());
        for (int i = 0; i < n; ++i) row[x++] = v;
      } else {
        for (int i = 0; i < n; ++i) row[x++] = static_cast<std::uint8_t>(r.byte());
      }
      if (r.failed) return false;
      if (n == 0 && r.at >= r.size) return false;
    }
  }
  return !r.failed;
}

// Decodes the frame chunk at `offset` (already checked to lie inside the file).
bool decode_frame(flic_player& f, std::size_t offset) {
  const std::uint8_t* frame = f.file.data() + offset;
  std::size_t size = u32(frame);
  int chunks = u16(frame + 6);
  std::size_t at = 16;
  for (int c = 0; c < chunks; ++c) {
    if (at + 6 > size) return false;
    std::size_t chunk_size = u32(frame + at);
    int type = u16(frame + at + 4);
    // The six-byte header is part of the chunk's size. A smaller value would make the reader's
    // size wrap around below, and 0 would keep `at` from moving on.
    if (chunk_size < 6 || chunk_size > size - at) return false;
    reader r{frame + at + 6, chunk_size - 6, 0, false};
    bool ok = true;
    switch (type) {
      case 4:
        ok = palette_chunk(r, false);
        break;
      case 11:
        ok = palette_chunk(r, true);
        break;
      case 7:
        ok = word_delta(r, f);
        break;
      case 12:
        ok = byte_delta(r, f);
        break;
      case 13:
        std::fill(f.pixels.begin(), f.pixels.end(), 0);
        break;
      case 15:
        ok = byte_run(r, f);
        break;
      case 16:
        if (r.size < f.pixels.size()) return false;
        std::memcpy(f.pixels.data(), r.p, f.pixels.size());
        break;
      default:  // postage stamps and unknown chunks
        break;
    }
    if (!ok) return false;
    at += chunk_size;
  }
  return true;
}

}  // namespace

flic_player* flic_open(const char* name, file_area area) {
  std::vector<std::uint8_t> file;
  if (!file_load(name, file, area) || file.size() < 128) return nullptr;
  int magic = u16(file.data() + 4);
  if (magic != magic_fli && magic != magic_flc) return nullptr;
  int frames = u16(file.data() + 6);
  int width = u16(file.data() + 8), height = u16(file.data() + 10);
  if (u16(file.data() + 12) != 8 || width < 1 || height < 1 || width > page_width ||
      height > page_height) {
    return nullptr;
  }
  // FLI speeds count seventieths of a second and FLC speeds milliseconds: a speed of 7 gives
  // 100000 us in the first and 7000 us in the second.
  std::int64_t period_us =
      magic == magic_fli ? u16(file.data() + 16) * 1000000LL / 70 : u32(file.data() + 16) * 1000LL;
  if (period_us == 0) period_us = 70000;
  // The speed is the file's own; a damaged header cannot make a frame wait more than a second.
  if (period_us > max_period_us) period_us = max_period_us;
  std::size_t at = magic == magic_fli ? 128 : u32(file.data() + 80);
  if (at == 0) at = 128;  // writers that leave the offset out start the frames at once
  auto* f = new flic_player{};
  f->width = width;
  f->height = height;
  f->period_us = period_us;
  f->pixels.assign(static_cast<std::size_t>(width) * height, 0);
  f->due_us = -1;
  // Stops at the header's frame count, so a chunk behind those frames, such as the ring frame FLC
  // files use for looping, is left out. The size checks are what lets decode_frame read the
  // 16-byte frame header and rely on the frame's size.
  while (static_cast<int>(f->frames.size()) < frames) {
    if (at < 128 || at > file.size() || file.size() - at < 16) break;
    std::size_t size = u32(file.data() + at);
    int type = u16(file.data() + at + 4);
    if (size < 16 || size > file.size() - at) break;
    if (type == frame_type) {
      f->frames.push_back(at);
    } else if (type != prefix_type) {
      break;
    }
    at += size;
  }
  if (static_cast<int>(f->frames.size()) < frames) {  // frames that run past the end
    delete f;
    return nullptr;
  }
  f->file = std::move(file);
  return f;
}

int flic_frame_count(const flic_player* f) { return f ? static_cast<int>(f->frames.size()) : 0; }

int flic_wait_ms(const flic_player* f) {
  if (!f || f->due_us < 0 || f->next >= static_cast<int>(f->frames.size())) return 0;
  // Rounded up, so 1 us left gives 1 ms and a caller that sleeps this long does not come back
  // before the frame is due.
  const std::int64_t left = f->due_us + f->period_us - core::now_us();
  return left > 0 ? static_cast<int>((left + 999) / 1000) : 0;
}

bool flic_next_frame(flic_player* f, int x, int y) {
  if (!f || f->next >= static_cast<int>(f->frames.size())) return false;
  std::int64_t now = core::now_us();
  if (f->due_us < 0) {
    f->due_us = now;
  } else {
    // Counted from the last due time and not from `now`, so delays do not add up: a frame shown
    // late shortens the next wait, and one already overdue is shown without waiting.
    f->due_us += f->period_us;
    if (f->due_us > now) clock_wait_ms(static_cast<int>((f->due_us - now + 999) / 1000));
  }
  core::service_point();
  // Decoding comes after the wait because palette_chunk calls palette_set as it goes; done
  // earlier, it would set the new colours before the frame is due.
  if (!decode_frame(*f, f->frames[static_cast<std::size_t>(f->next)])) {
    f->next = static_cast<int>(f->frames.size());
    return false;
  }
  ++f->next;
  core::put_block(x, y, f->pixels.data(), f->width, f->height, f->width, -1);
  core::present_changed_now();
  return true;
}

void flic_close(flic_player* f) { delete f; }

}  // namespace platform
