// The animation writer (FLC, 8 bits) and its reader for the contact sheet.
#include <algorithm>

#include "pic.h"

namespace pictures {

namespace {

// Packs a series of equally sized canvases into one FLC byte stream and unpacks such a stream
// again. encode_flc writes a 128-byte header, then one frame chunk per canvas: the first holds the
// palette and a full picture, later ones a delta, a full picture or nothing. Numbers are
// little-endian, and chunks start with their own size. decode_flc keeps one canvas that the frames
// alter in turn, so frames must be decoded in order. The two sides must change together.
void put16(bytes& b, int v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void put32(bytes& b, std::uint32_t v) {
  for (int s = 0; s < 32; s += 8) b.push_back(static_cast<std::uint8_t>(v >> s));
}
// Overwrites four bytes already in b, for header fields whose value is known only after later data
// has been appended.
void set32(bytes& b, std::size_t at, std::uint32_t v) {
  for (int s = 0; s < 4; ++s) b[at + s] = static_cast<std::uint8_t>(v >> (8 * s));
}

// A sub-chunk: size and type, the data, padded to an even size.
bytes sub_chunk(int type, const bytes& data) {
  bytes out;
  // The stored size counts the 6 header bytes and the padding: 5 data bytes give 6 + 5 + 1 = 12.
  const std::size_t size = 6 + data.size() + (data.size() % 2);
  put32(out, static_cast<std::uint32_t>(size));
  put16(out, type);
  out.insert(out.end(), data.begin(), data.end());
  if (data.size() % 2) out.push_back(0);
  return out;
}

bytes palette_chunk(const palette& pal) {
  bytes d;
  // One packet that skips no entries and covers the whole palette.
  put16(d, 1);
  d.push_back(0);
  d.push_back(0);  // 0 colours means all 256
  for (const rgb& e : pal) {
    d.push_back(c8(e.r));
    d.push_back(c8(e.g));
    d.push_back(c8(e.b));
  }
  return sub_chunk(4, d);
}

bytes byte_run(const canvas& c) {
  bytes d;
  for (int y = 0; y < c.h; ++y) {
    // The packet count of the row is left at 0; decode_flc skips this byte and counts pixels up to
    // the width instead.
    d.push_back(0);
    int x = 0;
    while (x < c.w) {
      int run = 1;
      while (x + run < c.w && run < 127 && c.get(x + run, y) == c.get(x, y)) ++run;
      // A positive count repeats one byte, a negative count copies bytes as they are. The row 5 5
      // 5 5 7 8 becomes 4, 5, then 254 (-2), 7, 8. Counts stop at 127 to fit a signed byte.
      if (run >= 3) {
        d.push_back(static_cast<std::uint8_t>(run));
        d.push_back(c.get(x, y));
        x += run;
        continue;
      }
      // Literal bytes up to the next run of three.
      int lit = 0;
      while (x + lit < c.w && lit < 127) {
        const int k = x + lit;
        // Pairs stay among the literals. As the run at x was shorter than three, this cannot break
        // on the first pass, so lit is at least 1 and the outer loop moves on.
        if (k + 2 < c.w && c.get(k, y) == c.get(k + 1, y) && c.get(k, y) == c.get(k + 2, y)) break;
        ++lit;
      }
      d.push_back(static_cast<std::uint8_t>(-lit));
      for (int i = 0; i < lit; ++i) d.push_back(c.get(x + i, y));
      x += lit;
    }
  }
  return sub_chunk(15, d);
}

// Word delta of the rows that changed; an even width is assumed (the writer pads).
bytes word_delta(const canvas& prev, const canvas& c) {
  bytes d;
  put16(d, 0);  // line count, filled below
  int lines = 0, skip = 0;
  const int words = c.w / 2;
  const auto word_differs = [&](int y, int k) {
    return prev.get(2 * k, y) != c.get(2 * k, y) || prev.get(2 * k + 1, y) != c.get(2 * k + 1, y);
  };
  for (int y = 0; y < c.h; ++y) {
    bool changed = false;
    for (int k = 0; k < words && !changed; ++k) changed = word_differs(y, k);
    if (!changed) {
      ++skip;
      continue;
    }
    // Skipped rows are stored as a negative 16-bit word: 3 rows give 0xFFFD. The two top bits set
    // tell it apart from a packet count. Unchanged rows at the bottom are never written.
    if (skip) put16(d, 0x10000 - skip), skip = 0;
    // Packets are collected apart because their count has to stand in front of them.
    bytes packets;
    int count = 0, k = 0, at = 0;  // at: the column, in words, the packets have reached
    while (k < words) {
      if (!word_differs(y, k)) {
        ++k;
        continue;
      }
      int end = k;
      // A single unchanged word between two changed ones is taken along: it costs 2 bytes, the
      // same as the header of a new packet. The limit of 120 stops only this bridging; a solid
      // stretch of changes can be longer and is split below.
      while (end < words && (word_differs(y, end) ||
                             (end + 1 < words && word_differs(y, end + 1) && end - k < 120)))
        ++end;
      int gap = k - at;
      while (gap > 127) {  // a skip holds at most 127 words: bridge with unchanged words
        // A gap of 200 words gives one packet of 127 unchanged words and leaves a skip of 73.
        const int n = std::min(gap, 127);
        packets.push_back(0);
        packets.push_back(static_cast<std::uint8_t>(n));
        for (int i = 0; i < n; ++i) {
          packets.push_back(c.get(2 * (at + i), y));
          packets.push_back(c.get(2 * (at + i) + 1, y));
        }
        at += n;
        gap -= n;
        ++count;
      }
      for (int start = k; start < end;) {
        const int n = std::min(end - start, 127);
        // The skip byte counts pixels, not words, so the largest skip of 127 words is stored as
        // 254. Later pieces of a split stretch have a skip of 0, since at has caught up with
        // start.
        packets.push_back(static_cast<std::uint8_t>(2 * (start - at)));
        packets.push_back(static_cast<std::uint8_t>(n));
        for (int i = 0; i < n; ++i) {
          packets.push_back(c.get(2 * (start + i), y));
          packets.push_back(c.get(2 * (start + i) + 1, y));
        }
        ++count;
        start += n;
        at = start;
      }
      k = end;
    }
    put16(d, count);
    d.insert(d.end(), packets.begin(), packets.end());
    ++lines;
  }
  d[0] = static_cast<std::uint8_t>(lines & 0xFF);
  d[1] = static_cast<std::uint8_t>(lines >> 8);
  return sub_chunk(7, d);
}

bytes frame_chunk(const std::vector<bytes>& subs) {
  bytes f;
  // The size includes this 16-byte header, so a frame without sub-chunks is 16 bytes long.
  std::size_t size = 16;
  for (const bytes& s : subs) size += s.size();
  put32(f, static_cast<std::uint32_t>(size));
  put16(f, 0xF1FA);
  put16(f, static_cast<int>(subs.size()));
  for (int i = 0; i < 8; ++i) f.push_back(0);
  for (const bytes& s : subs) f.insert(f.end(), s.begin(), s.end());
  return f;
}

}  // namespace

bytes encode_flc(const std::vector<canvas>& frames, const palette& pal, int ms_per_frame) {
  // word_delta works on pixel pairs and would miss the last column of an odd width. Only the first
  // frame is checked, and its size goes into the header, so the caller must pass frames of one
  // size.
  if (frames.empty() || frames[0].w % 2) fail("an animation needs frames of even width");
  bytes out(128, 0);
  out[4] = 0x12;
  out[5] = 0xAF;
  out[6] = static_cast<std::uint8_t>(frames.size() & 0xFF);
  out[7] = static_cast<std::uint8_t>(frames.size() >> 8);
  out[8] = static_cast<std::uint8_t>(frames[0].w & 0xFF);
  out[9] = static_cast<std::uint8_t>(frames[0].w >> 8);
  out[10] = static_cast<std::uint8_t>(frames[0].h & 0xFF);
  out[11] = static_cast<std::uint8_t>(frames[0].h >> 8);
  out[12] = 8;
  out[14] = 3;
  set32(out, 16, static_cast<std::uint32_t>(ms_per_frame));
  for (std::size_t k = 0; k < frames.size(); ++k) {
    // Must run before the second frame is appended, while out.size() is still that frame's offset.
    // With a single frame the field stays 0.
    if (k == 1) set32(out, 84, static_cast<std::uint32_t>(out.size()));
    bytes f;
    if (k == 0) {
      set32(out, 80, 128);
      f = frame_chunk({palette_chunk(pal), byte_run(frames[0])});
    } else if (frames[k].px == frames[k - 1].px) {
      // An empty frame makes the reader show the previous picture again.
      f = frame_chunk({});
    } else {
      bytes delta = word_delta(frames[k - 1], frames[k]), run = byte_run(frames[k]);
      // When much has changed, the full picture can be smaller than the delta; a tie goes to the
      // delta.
      f = frame_chunk({delta.size() <= run.size() ? delta : run});
    }
    out.insert(out.end(), f.begin(), f.end());
  }
  set32(out, 0, static_cast<std::uint32_t>(out.size()));
  return out;
}

// Decodes every frame (for the contact sheet); stops at the first damaged chunk.
std::vector<canvas> decode_flc(const bytes& b, palette& pal) {
  std::vector<canvas> frames;
  if (b.size() < 128 || b[4] != 0x12 || b[5] != 0xAF) return frames;
  const int n = b[6] | b[7] << 8, w = b[8] | b[9] << 8, h = b[10] | b[11] << 8;
  // Reads past the end give 0 instead of touching memory outside b.
  const auto u16 = [&](std::size_t at) { return at + 1 < b.size() ? b[at] | b[at + 1] << 8 : 0; };
  const auto u32 = [&](std::size_t at) {
    return static_cast<std::size_t>(u16(at)) | static_cast<std::size_t>(u16(at + 2)) << 16;
  };
  // Carried from frame to frame: deltas and empty frames build on what is already there.
  canvas cur(w, h);
  std::size_t at = u32(80);
  for (int k = 0; k < n && at + 16 <= b.size(); ++k) {
    const std::size_t size = u32(at), subs = u16(at + 6);
    std::size_t s = at + 16;
    for (std::size_t i = 0; i < subs && s + 6 <= b.size(); ++i) {
      const std::size_t ssize = u32(s);
      const int type = u16(s + 4);
      std::size_t p = s + 6;
      if (type == 4) {
        p += 2;
        const int skip = b[p], count = b[p + 1] ? b[p + 1] : 256;
        p += 2;
        for (int c = 0; c < count && p + 2 < b.size(); ++c, p += 3)
          pal[static_cast<std::size_t>(skip + c)] = {static_cast<std::uint8_t>(b[p] >> 2),
                                                     static_cast<std::uint8_t>(b[p + 1] >> 2),
                                                     static_cast<std::uint8_t>(b[p + 2] >> 2)};
      } else if (type == 15) {
        for (int y = 0; y < h; ++y) {
          ++p;
          for (int x = 0; x < w && p < b.size();) {
            const auto count = static_cast<std::int8_t>(b[p++]);
            if (count > 0) {
              for (int r = 0; r < count; ++r) cur.set(x++, y, b[p]);
              ++p;
            } else {
              for (int r = 0; r < -count; ++r) cur.set(x++, y, b[p++]);
            }
          }
        }
      } else if (type == 7) {
        int lines = u16(p), y = 0;
        p += 2;
        while (lines > 0 && p + 1 < b.size()) {
          const int word = u16(p);
          p += 2;
          // A row skip moves y but does not use up one of the counted lines: 0xFFFD gives 0x10000
          // - 0xFFFD = 3 rows.
          if ((word & 0xC000) == 0xC000) {
            y += 0x10000 - word;
            continue;
          }
          int x = 0;
          for (int pk = 0; pk < word && p + 1 < b.size(); ++pk) {
            x += b[p];
            const auto count = static_cast<std::int8_t>(b[p + 1]);
            p += 2;
            // The sign means the reverse of the byte runs above: positive copies words, negative
            // repeats one word. word_delta writes only positive counts.
            if (count > 0) {
              for (int r = 0; r < count; ++r, p += 2) cur.set(x++, y, b[p]), cur.set(x++, y, b[p + 1]);
            } else {
              for (int r = 0; r < -count; ++r) cur.set(x++, y, b[p]), cur.set(x++, y, b[p + 1]);
              p += 2;
            }
          }
          ++y;
          --lines;
        }
      }
      // Steps by the stored size, not by p, so padding and sub-chunks of other types are passed
      // over.
      s += ssize;
    }
    frames.push_back(cur);
    at += size;
  }
  return frames;
}

}  // namespace pictures
