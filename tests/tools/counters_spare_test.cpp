// Checks over the picture files of the spare-counter pools (airbases, bridgeheads, markers).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "scenario_dataset.h"

namespace game::dataset {
namespace {

struct spare_file {
  const char* name;
  std::size_t size;
  std::size_t record;  // bytes a record: a 4-byte placeholder leads each 454-byte record
};

// The pools are made by the code (3 airbases a major, 5 bridgeheads a side, 23 markers);
// their files hold one picture per kind: majors 1..6, Allies then Axis, the two small
// symbols, the four construction stages.
TEST(SpareCounterFiles, SizesAndPlaceholders) {
  const std::array<spare_file, 4> files = {{
      {"airbase.img", 2724, 454},
      {"brhead.img", 908, 454},
      {"smbrhead.img", 56, 0},
      {"bfleet.img", 1800, 0},
  }};
  int present = 0;
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    if (!std::ifstream(data_path(file.name))) continue;
    ++present;
    const auto bytes = read_data_file(file.name);
    ASSERT_EQ(bytes.size(), file.size);
    for (std::size_t at = 0; file.record != 0 && at < bytes.size(); at += file.record) {
      EXPECT_EQ(bytes[at] | bytes[at + 1] | bytes[at + 2] | bytes[at + 3], 0)
          << "placeholder of the record at " << at;
    }
  }
  // The pictures are drawn by the counter renderer, which builds these files.
  if (present == 0) GTEST_SKIP() << "the spare-counter picture files are not built yet";
  EXPECT_EQ(present, 4) << "the four files are built together";
}

}  // namespace
}  // namespace game::dataset
