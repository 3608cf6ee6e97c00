// make_pictures: builds the data set's fonts, pictures, animations, sounds and sound set-up.
#include <cstring>
#include <sstream>
#include <string>

#include "pic.h"

namespace pictures {

std::vector<nation> load_nations(const std::string& assets) {
  // Nation k's group and name are fields 3 and 9 of line k of the nation table; without the
  // table the pictures print plain numbers.
  std::vector<nation> names(43);
  // The defaults are filled in first, so a nation that the table leaves out still has a name and a
  // group: its own number up to 6, otherwise 7.
  for (int k = 0; k <= 42; ++k)
    names[static_cast<std::size_t>(k)] = {"Nation " + std::to_string(k), k <= 6 ? k : 7};
  const std::string path = assets + "/nations/nations.txt";
  // Opened just to learn whether the table exists; read_lines reads it afresh.
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fclose(f);
    for (const std::string& line : read_lines(path)) {
      std::vector<std::string> fields;
      std::istringstream in(line);
      for (std::string field; std::getline(in, field, '|');) {
        // Fields are padded with blanks. A field of blanks alone has no first character to find
        // and becomes empty.
        const auto b = field.find_first_not_of(' '), e = field.find_last_not_of(' ');
        fields.push_back(b == std::string::npos ? "" : field.substr(b, e - b + 1));
      }
      if (fields.size() < 10) fail("bad nation line: " + line);
      // The entry is chosen by the number in the first field, not by the line's position, so lines
      // may come in any order and a repeated number replaces the earlier entry.
      const int n = std::stoi(fields[0]);
      if (n < 0 || n > 42) fail("bad nation number: " + line);
      // Indices count from 0, so fields 3 and 9 are 2 and 8. A dash for the group becomes 0.
      names[static_cast<std::size_t>(n)] = {fields[8], fields[2] == "-" ? 0 : std::stoi(fields[2])};
    }
  }
  return names;
}

}  // namespace pictures

int main(int argc, char** argv) {
  using namespace pictures;
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: make_pictures fonts|sounds|config|markers|ui|screens|charts|intro ASSETS DATA [MASK]\n"
                 "       make_pictures map ASSETS DATA MASK\n"
                 "       make_pictures counters ASSETS FACES\n"
                 "       make_pictures sheet ASSETS DATA SHEET.png\n");
    return 2;
  }
  const std::string step = argv[1], assets = argv[2], data = argv[3];
  // Set before the step runs, because build_map writes the mask to this path. For the sheet step
  // the fourth argument is the output picture instead.
  if (argc >= 5 && step != "sheet") land_mask_file = argv[4];
  // One step per run. A sheet step without its output path falls through to the last branch and is
  // refused as unknown.
  if (step == "fonts") build_fonts(assets, data);
  else if (step == "markers") build_markers(data);
  else if (step == "map") build_map(assets, data);
  else if (step == "counters") build_counter_faces(assets, data);
  else if (step == "sounds") build_sounds(assets, data);
  else if (step == "config") build_config(assets, data);
  else if (step == "ui") build_ui(assets, data);
  else if (step == "screens") build_screens(assets, data);
  else if (step == "charts") build_charts(assets, data);
  else if (step == "intro") build_intro(assets, data);
  else if (step == "sheet" && argc >= 5) build_sheet(assets, data, argv[4]);
  else fail("unknown step " + step);
  return 0;
}
