// Checks over the built "names.txt" and "names2.txt".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario_dataset.h"

namespace game::dataset {
namespace {

// The lines of a text file, or a failure naming what breaks the form the game reads:
// LF line ends after every line, printable ASCII, no blank at either end.
std::vector<std::string> text_lines(const std::string& name) {
  const auto bytes = read_data_file(name);
  std::vector<std::string> lines;
  std::string line;
  for (auto b : bytes) {
    if (b == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      EXPECT_TRUE(b >= 32 && b <= 126)
          << name << " line " << lines.size() + 1 << ": byte " << int{b};
      line.push_back(static_cast<char>(b));
    }
  }
  EXPECT_TRUE(line.empty()) << name << ": the last line has no line end";
  return lines;
}

// One read takes 14 and 16 characters, line end included: a longer line would shift
// every later nation by one.
TEST(NameFiles, FortyTwoLinesThatFitTheReads) {
  for (const auto& [file, max] : {std::pair{"names.txt", 13u}, std::pair{"names2.txt", 15u}}) {
    const auto lines = text_lines(file);
    EXPECT_EQ(lines.size(), 42u) << file;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      SCOPED_TRACE(std::string(file) + " line " + std::to_string(k + 1));
      EXPECT_FALSE(lines[k].empty());
      EXPECT_LE(lines[k].size(), max);
      EXPECT_NE(lines[k].front(), ' ');
      EXPECT_NE(lines[k].back(), ' ');
    }
  }
}

// Fixed texts and rules of the game name these nations by number.
TEST(NameFiles, NationsTheFixedTextsPresuppose) {
  const auto names = text_lines("names.txt");
  ASSERT_EQ(names.size(), 42u);
  const std::vector<std::pair<int, std::string>> fixed = {
      {1, "France"},        {2, "Britain"},        {3, "United States"}, {4, "U.S.S.R."},
      {5, "Germany"},       {6, "Italy"},          {10, "Finland"},      {15, "Poland"},
      {17, "Spain"},        {23, "Baltic States"}, {28, "Tunisia"},      {29, "Libya"},
      {30, "Egypt"},        {33, "Lebanon-Syria"}, {37, "Algeria"},      {38, "Morocco"},
      {40, "Vichy France"}, {41, "Free French"},   {42, "Nobody"},
  };
  for (const auto& [k, name] : fixed) {
    EXPECT_EQ(names[static_cast<std::size_t>(k - 1)], name) << "nation " << k;
  }
  const auto adjectives = text_lines("names2.txt");
  ASSERT_EQ(adjectives.size(), 42u);
  EXPECT_EQ(adjectives[32], "Lebanese-Syrian");
  EXPECT_EQ(adjectives[4], "German");
}

}  // namespace
}  // namespace game::dataset
