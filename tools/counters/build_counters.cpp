// Builds "counter.bin" from assets/counters/groups.txt, refusing groups the rules cannot use.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/counter_file.h"

namespace {

using game::class_airborne;
using game::class_infantry;
using game::class_replacement;
using game::kind_air;
using game::kind_ground;
using game::kind_naval;
// Reads the counter types of eight groups from a text source, checks them against the rules of
// play and writes them with their pictures as one binary file. parse fills the groups and guards
// the form of each line, check then judges each group as a whole, and the pictures come last, from
// a faces file or from placeholder_picture. The position of a type in its group's vector is its
// type number, and read_faces depends on the same order. Faults go to die, which ends the program,
// so later steps can rely on what earlier ones accepted.
constexpr int class_armour = game::class_armor;
constexpr int group_count = game::counter_group_count;
constexpr int max_types = game::max_group_types;
constexpr int picture_size = game::counter_picture_size;

// The counter types as the source gives them, pictures included.
using counter_type_source = game::counter_record_image;
using groups_source = game::counter_groups_image;

// Being noreturn, it can close a chain of cases such as the one for the kind in parse: no code
// runs on with the value unset.
[[noreturn]] void die(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
  std::exit(1);
}

int to_number(const std::string& where, const std::string& text, int min, int max) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // The empty text needs its own test, since strtol then stops at the terminator and looks
  // successful.
  if (text.empty() || *end != '\0') die(where, "'" + text + "' is not a number");
  // A number too large for long comes back as the largest long and is refused here as well,
  // provided max lies below it.
  if (value < min || value > max) {
    die(where, text + " is outside " + std::to_string(min) + ".." + std::to_string(max));
  }
  return static_cast<int>(value);
}

groups_source parse(const std::string& path) {
  std::ifstream in(path);
  if (!in) die(path, "cannot open");
  groups_source groups;
  std::array<bool, group_count> seen{};
  int current = -1;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Cuts the comment off before the split, so a line with nothing else has no words and is
    // skipped.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    const std::string where = path + ":" + std::to_string(number);
    if (w[0] == "group") {
      if (w.size() != 2) die(where, "expected: group G");
      const int g = to_number(where, w[1], 1, group_count);
      // current is zero-based and starts at -1, so the first group must be 1 and each later one
      // the next number. Repeats, gaps and steps back are all refused.
      if (g != current + 2) die(where, "groups are written in the order 1..8");
      current = g - 1;
      seen[static_cast<std::size_t>(current)] = true;
      continue;
    }
    if (current < 0) die(where, "a type before the first group");
    // The label must be there but is not stored, and it may run to several words.
    if (w.size() < 6) die(where, "expected: type kind factors move class label");
    auto& types = groups[static_cast<std::size_t>(current)];
    // The written number must equal the count of types read so far in the group, which ties the
    // number in the source to the index in the vector.
    if (to_number(where, w[0], 0, max_types - 1) != static_cast<int>(types.size())) {
      die(where, "types are numbered 0, 1, 2, ... in order");
    }
    counter_type_source t;
    if (w[1] == "ground")
      t.kind = kind_ground;
    else if (w[1] == "air")
      t.kind = kind_air;
    else if (w[1] == "naval")
      t.kind = kind_naval;
    else
      die(where, "kind must be ground, air or naval");
    t.factors = static_cast<std::int16_t>(to_number(where, w[2], 1, 10));
    // A naval type keeps the movement and class that a new record starts with.
    if (t.kind == kind_naval) {
      if (w[3] != "-" || w[4] != "-") die(where, "a naval type has '-' for move and class");
    } else {
      t.movement = static_cast<std::int16_t>(to_number(where, w[3], 0, 6));
    }
    if (t.kind == kind_ground) {
      if (w[4] == "infantry")
        t.ground_class = class_infantry;
      else if (w[4] == "armour")
        t.ground_class = class_armour;
      else if (w[4] == "replacement")
        t.ground_class = class_replacement;
      else if (w[4] == "airborne")
        t.ground_class = class_airborne;
      else
        die(where, "class must be infantry, armour, replacement or airborne");
    } else if (w[4] != "-") {
      die(where, "only ground types have a class");
    }
    types.push_back(t);
  }
  // As groups must follow each other, only those at the end can be missing, for instance 7 and 8
  // when the source stops after 6.
  for (int g = 0; g < group_count; ++g) {
    if (!seen[static_cast<std::size_t>(g)])
      die(path, "group " + std::to_string(g + 1) + " missing");
  }
  return groups;
}

// The rules every group keeps, or a rule of play misfires on the counter. A major's group
// is one nation's, so its sizes are unique; the minors' groups are shared, and each
// minor's own types are checked over the scenario pools.
void check(const std::string& path, const groups_source& groups) {
  for (int g = 0; g < group_count; ++g) {
    const auto& types = groups[static_cast<std::size_t>(g)];
    const std::string where = path + ": group " + std::to_string(g + 1);
    if (types.empty() || types.size() > max_types) die(where, "needs 1..17 types");
    // Sizes met so far in this group, kept by kind. Ground sizes are paired with their class, so
    // infantry of 3 and armour of 3 may stand side by side.
    std::set<int> air, naval;
    std::set<std::pair<int, int>> ground;
    int first_naval = -1;
    for (std::size_t i = 0; i < types.size(); ++i) {
      const auto& t = types[i];
      const std::string at = where + " type " + std::to_string(i);
      if (t.kind == kind_ground) {
        // The computer's loss choice knows only these sizes; another would never be taken.
        const bool size_ok = (t.ground_class == class_infantry && t.factors <= 3) ||
                             (t.ground_class == class_armour && t.factors >= 2 && t.factors <= 5) ||
                             (t.ground_class == class_replacement && t.factors == 1) ||
                             (t.ground_class == class_airborne && t.factors >= 2 && t.factors <= 3);
        if (!size_ok) die(at, "no such ground size");
        // The two sides must agree: a replacement that moves is refused, and so is any other
        // ground type with movement 0.
        if ((t.movement == 0) != (t.ground_class == class_replacement)) {
          die(at, "movement 0 is for replacements, and only for them");
        }
        // Movement is not part of the key, so two infantry types of 3 factors clash even if they
        // move differently. Groups 7 and 8 may repeat a size.
        if (!ground.insert({t.ground_class, t.factors}).second && g < 6) {
          die(at, "ground size given twice");
        }
      } else if (t.kind == kind_air) {
        if (t.movement != 4) die(at, "air types print range 4");
        if (!air.insert(t.factors).second && g < 6) die(at, "air size given twice");
      } else {
        if (!naval.insert(t.factors).second && g < 6) die(at, "naval size given twice");
        // Types are visited in number order, so this keeps the size of the lowest-numbered naval
        // type.
        if (first_naval < 0) first_naval = t.factors;
      }
    }
    if (g < 6) {
      // Merging, breakdown and fleet building of the majors need exactly these sizes, with
      // the 9-factor fleet in the first naval slot (the palette's fleet cell).
      if (air != std::set<int>{1, 2, 3, 5}) die(where, "a major needs air of 1, 2, 3 and 5");
      if (naval != std::set<int>{1, 2, 4, 6, 8, 9})
        die(where, "a major needs naval of 1, 2, 4, 6, 8, 9");
      if (first_naval != 9) die(where, "the lowest naval type must be the 9-factor fleet");
    }
  }
}

// Background of each group's counters: the nationality colour of the movement-left box.
constexpr std::array<std::uint8_t, group_count> group_colour = {14, 11, 3, 2, 0, 10, 4, 5};

// A plain placeholder while the counter renderer draws no faces: the group colour
// framed in white, so that no picture is empty (colour 0 is transparent).
std::array<std::uint8_t, picture_size> placeholder_picture(int group) {
  // 30 x 30 pixels with two to a byte: 15 bytes a row, 450 in all.
  std::array<std::uint8_t, picture_size> picture{};
  for (int row = 0; row < 30; ++row) {
    for (int col = 0; col < 30; ++col) {
      const bool frame = row == 0 || row == 29 || col == 0 || col == 29;
      // Group 5 has colour 0, so only its white frame shows.
      const std::uint8_t colour = frame ? 15 : group_colour[static_cast<std::size_t>(group)];
      auto& byte = picture[static_cast<std::size_t>(row * 15 + col / 2)];
      // The even column takes the high four bits and the odd one the low four, and the mask keeps
      // the neighbour's half. Row 1, column 3 goes to the low half of byte 16.
      byte = static_cast<std::uint8_t>(col % 2 == 0 ? (byte & 0x0f) | (colour << 4)
                                                    : (byte & 0xf0) | colour);
    }
  }
  return picture;
}

// The counter faces drawn by the counter renderer: 450 bytes per type, groups 1..8 and
// their types in order, nothing else in the file.
void read_faces(const std::string& path, groups_source& groups) {
  std::ifstream in(path, std::ios::binary);
  if (!in) die(path, "cannot open");
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
  std::size_t types = 0;
  for (const auto& group : groups) types += group.size();
  // The exact size is required before copying, so the loop below cannot run past the end. The file
  // carries no numbers for its pictures: position alone ties a face to its type.
  if (bytes.size() != types * picture_size) {
    die(path, "needs " + std::to_string(types) + " pictures of 450 bytes");
  }
  std::size_t at = 0;
  for (auto& group : groups) {
    for (auto& t : group) {
      std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), picture_size, t.picture.begin());
      at += picture_size;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: build_counters GROUPS_TXT OUT_DIR [FACES]\n");
    return 2;
  }
  auto groups = parse(argv[1]);
  // Runs before any picture is set, so a group that breaks the rules stops the build with nothing
  // written.
  check(argv[1], groups);
  if (argc == 4) {
    read_faces(argv[3], groups);
  } else {
    for (int g = 0; g < group_count; ++g) {
      for (auto& t : groups[static_cast<std::size_t>(g)]) t.picture = placeholder_picture(g);
    }
  }
  const auto bytes = game::write_counter_file(groups);
  const std::string target = std::string(argv[2]) + "/counter.bin";
  // Written beside the target under another name and renamed at the end, so that an interrupted
  // write does not leave a partial counter.bin. The same directory keeps the rename within one
  // file system.
  const std::string temp = target + ".tmp";
  {
    // The inner block closes the stream, and so flushes it, before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) die(temp, "cannot write");
  }
  if (std::rename(temp.c_str(), target.c_str()) != 0) die(target, "cannot rename into place");
  return 0;
}
