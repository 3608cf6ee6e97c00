// Files: case-insensitive lookup, refused names, atomic writes, the line reader, listings.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/headless.h"
#include "platform/headless_fixture.h"

namespace {

using namespace platform;
using platform_test::read_bytes;
using platform_test::write_bytes;

class files : public platform_test::headless {};

// The marker keeps a file that cannot be loaded apart from an empty one, which gives an empty
// string.
std::string load(const char* name, file_area area = file_area::game) {
  std::vector<std::uint8_t> bytes;
  if (!file_load(name, bytes, area)) return "<missing>";
  return std::string(bytes.begin(), bytes.end());
}

TEST_F(files, LookupFoldsCaseAndPrefersTheExactNameAndTheUserDirectory) {
  write_bytes(data + "/russia.raw", "sample");
  write_bytes(data + "/AOPS3.TXT", "hexes");
  // These two names differ only in case, so the test needs a file system that keeps them apart.
  // Each exact name finds its own file, and "REGAL18.FGF", which matches neither exactly, has to
  // settle on the first.
  write_bytes(data + "/Regal18.fgf", "upper");
  write_bytes(data + "/regal18.FGF", "lower");
  write_bytes(data + "/names.txt", "data names");
  write_bytes(user + "/names.txt", "user names");
  struct lookup_case {
    const char* name;
    const char* expected;
  } cases[] = {
      {"Russia.raw", "sample"},    {"russia.raw", "sample"},    {"Aops3.txt", "hexes"},
      {"Regal18.fgf", "upper"},    {"regal18.FGF", "lower"},    {"REGAL18.FGF", "upper"},
      {"names.txt", "user names"}, {"absent.txt", "<missing>"},
  };
  for (const lookup_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(load(c.name), c.expected);
  }
  // The user area does not fall back on the data directory, so russia.raw is missing there
  // although the game area finds it.
  EXPECT_EQ(load("names.txt", file_area::user), "user names");
  EXPECT_EQ(load("russia.raw", file_area::user), "<missing>");
}

TEST_F(files, NamesThatCouldFormAPathAreRefused) {
  std::filesystem::create_directories(data + "/a");
  // These files really exist, so "a/b", "../secret" and "x*" can fail only because the name itself
  // is refused.
  write_bytes(data + "/a/b", "inside");
  write_bytes(root + "/secret", "outside");
  write_bytes(data + "/x*", "star");
  for (const char* name : {"", ".", "..", "a/b", "a\\b", "c:x", "x*", "x?", "../secret",
                           "/etc/passwd", " lead", "tab\tname", "quote\"", "a<b", "a|b"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(file_exists(name));
    EXPECT_EQ(file_open_read(name), nullptr);
    EXPECT_EQ(file_open_write(name), nullptr);
  }
  EXPECT_FALSE(file_exists("a"));  // a directory is not a file
  // 256 characters is one more than the usual limit of 255 for a file name.
  EXPECT_FALSE(file_exists(std::string(256, 'n').c_str()));
}

TEST_F(files, AFileAddedBehindTheCacheIsFoundAfterAMiss) {
  write_bytes(data + "/first.txt", "1");
  EXPECT_TRUE(file_exists("FIRST.TXT"));  // reads the listing
  // Written straight to the disk, so the listing read a moment ago does not hold it. The lookup
  // has to read the directory again after the miss, not answer from the old listing.
  write_bytes(data + "/Second.txt", "2");
  EXPECT_EQ(load("SECOND.TXT"), "2");
}

TEST_F(files, AWriteReplacesTheOldFileOnlyWhenItSucceeds) {
  write_bytes(user + "/ivsave00.ivg", "old");
  file_handle* f = file_open_write("IVSAVE00.IVG");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(file_write(f, "new game", 8), 8u);
  EXPECT_EQ(read_bytes(user + "/ivsave00.ivg"), "old");  // untouched until the close
  EXPECT_TRUE(file_close(f));
  EXPECT_EQ(read_bytes(user + "/ivsave00.ivg"), "new game");
  // One entry means that no temporary file is left over and that the upper-case name replaced the
  // existing file instead of making a second one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(user), {}), 1);

  headless_set_write_limit(4);  // the disk fills after 4 bytes
  f = file_open_write("ivsave00.ivg");
  ASSERT_NE(f, nullptr);
  // The result is not checked here, because the failure has to show at the close, which then
  // leaves the old file in place.
  file_write(f, "0123456789", 10);
  EXPECT_FALSE(file_close(f));
  EXPECT_EQ(read_bytes(user + "/ivsave00.ivg"), "new game");
  // -1 lifts the limit again for the writes that follow.
  headless_set_write_limit(-1);

  f = file_open_write("ivsave00.ivg");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(file_write_text(f, "abandoned\n"));
  file_abandon(f);
  EXPECT_EQ(read_bytes(user + "/ivsave00.ivg"), "new game");

  f = file_open_write("info.bin");
  ASSERT_NE(f, nullptr);
  file_write(f, "12345678", 8);
  platform_shutdown();  // an exit with the file open discards it
  for (const auto& e : std::filesystem::directory_iterator(user)) {
    SCOPED_TRACE(e.path().string());
    EXPECT_EQ(e.path().filename().string(), "ivsave00.ivg");
  }
  // Nothing may be written to the data directory, whichever way a write ends.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data), {}), 0);
}

TEST_F(files, WritesToAReadOnlyUserDirectoryFailAndLeaveTheOldFile) {
  write_bytes(user + "/script0.244", "old");
  // Without write permission on the directory no new file can be made in it, so the open is
  // expected to fail.
  std::filesystem::permissions(
      user, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  file_handle* f = file_open_write("script0.244");
  if (f) {  // running as root: the directory stays writable, nothing to check
    file_abandon(f);
  }
  // Permissions come back before anything else, so the file can be read and the directory cleared
  // away afterwards.
  std::filesystem::permissions(user, std::filesystem::perms::owner_all);
  EXPECT_EQ(read_bytes(user + "/script0.244"), "old");
}

TEST_F(files, TheLineReaderKeepsWholeLinesAndDropsTheCarriageReturnOfCrLf) {
  struct line_case {
    const char* name;
    std::string bytes;
    // The size counts the closing zero byte: with 30, a line of 40 x's comes back as 29, then the
    // other 11 with the line feed.
    int size;
    std::vector<std::string> lines;  // successive results; the list ends where false comes
  } cases[] = {
      {"long line",
       std::string(40, 'x') + "\n",
       30,
       {std::string(29, 'x'), std::string(11, 'x') + "\n"}},
      {"crlf", "a\r\nb", 30, {"a\n", "b"}},
      {"lone cr kept", "a\rb\n", 30, {"a\rb\n"}},
      {"empty file", "", 30, {}},
      {"last line without lf", "one\ntwo", 30, {"one\n", "two"}},
      {"crlf at the buffer end", "abc\r\nd\n", 5, {"abc\n", "d\n"}},
      {"crlf split by the buffer end", "abcd\r\ne", 5, {"abcd", "\n", "e"}},
      {"buffer of one", "a", 1, {}},
  };
  // A dropped carriage return takes no room: "abc\r\n" fits a buffer of 5 as "abc\n" and its zero
  // byte. When the buffer fills just before the pair, the next call returns "\n" alone. A buffer
  // of one has room for the zero byte only, so the read is false although the file holds a byte.
  for (const line_case& c : cases) {
    SCOPED_TRACE(c.name);
    write_bytes(data + "/lines.txt", c.bytes);
    file_handle* f = file_open_read("lines.txt");
    ASSERT_NE(f, nullptr);
    // Eight spare bytes filled with '#' lie behind the size passed in, so a write just past the
    // end shows up.
    std::vector<char> buffer(static_cast<std::size_t>(c.size) + 8, '#');
    for (const std::string& expected : c.lines) {
      ASSERT_TRUE(file_read_line(f, buffer.data(), c.size));
      EXPECT_EQ(std::string(buffer.data()), expected);
    }
    EXPECT_FALSE(file_read_line(f, buffer.data(), c.size));
    EXPECT_EQ(buffer[static_cast<std::size_t>(c.size)], '#');  // nothing past the buffer
    file_close(f);
  }
}

TEST_F(files, ListingsKeepTheGamesShortNamesSortedWithTheUserHidingTheData) {
  for (const char* n :
       {"IVSAVE03.IVG", "ivsave10.ivg", "ivsave.ivg.bak", "xivsave1.ivg", "ivsave01.ivg.part",
        "ivsave_copy_of_game.ivg", "script0.244", "script1.244", "script0.2440"}) {
    write_bytes(user + "/" + n, "u");
  }
  write_bytes(data + "/Script2.244", "d");
  write_bytes(data + "/SCRIPT1.244", "d");
  std::vector<std::string> names;
  // ivsave_copy_of_game.ivg fits the pattern but is left out, because a listing keeps only names
  // of up to eight characters with an extension of up to three.
  EXPECT_EQ(file_find("ivsave*.ivg", names), 2);
  EXPECT_EQ(names, (std::vector<std::string>{"IVSAVE03.IVG", "ivsave10.ivg"}));
  EXPECT_EQ(file_find("script*.244", names), 3);
  // script1.244 comes from the user directory and hides SCRIPT1.244 in the data. Sorting ignores
  // case, or Script2.244 would come first. The two saves from the earlier call are gone, so the
  // list is replaced and not added to.
  EXPECT_EQ(names, (std::vector<std::string>{"script0.244", "script1.244", "Script2.244"}));
  std::vector<std::string> again;
  file_find("script*.244", again);
  EXPECT_EQ(again, names);
  EXPECT_EQ(file_find("script?.244", names, file_area::user), 2);
  // The five are the two saves, xivsave1.ivg and the two scripts; script0.2440 and the names with
  // two dots or a long stem drop out.
  EXPECT_EQ(file_find("*.*", names, file_area::user), 5);
  EXPECT_EQ(file_find("../*.*", names), 0);
}

TEST_F(files, FreeSpaceSizesAndSeeks) {
  EXPECT_GT(file_free_space(), 0);
  headless_set_free_space(50000);
  EXPECT_EQ(file_free_space(), 50000);
  // -2 goes back to asking the real disk. With the user directory removed that question fails, and
  // the answer is -1.
  headless_set_free_space(-2);
  std::filesystem::remove_all(user);
  EXPECT_EQ(file_free_space(), -1);
  std::filesystem::create_directories(user);

  write_bytes(data + "/ten.bin", "0123456789");
  file_handle* f = file_open_read("ten.bin");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(file_size(f), 10);
  char buffer[16];
  // A read past the end gives the count it could deliver, here 10 of the 16 asked for.
  EXPECT_EQ(file_read(f, buffer, 16), 10u);
  EXPECT_TRUE(file_seek(f, 4, file_origin::start));
  EXPECT_EQ(file_read(f, buffer, 2), 2u);
  EXPECT_EQ(std::string(buffer, 2), "45");
  EXPECT_EQ(file_tell(f), 6);
  // One byte before the end is position 9, so a read of 4 finds a single byte.
  EXPECT_TRUE(file_seek(f, -1, file_origin::end));
  EXPECT_EQ(file_read(f, buffer, 4), 1u);
  // 10 - 11 is -1, before the start of the file, and is refused. A position past the end, as in
  // the next seek, is accepted, and reading there gives 0 bytes.
  EXPECT_FALSE(file_seek(f, -11, file_origin::end));
  EXPECT_TRUE(file_seek(f, 192, file_origin::start));
  EXPECT_EQ(file_read(f, buffer, 4), 0u);
  EXPECT_TRUE(file_close(f));

  EXPECT_TRUE(file_remove("NOTHING.TXT") == false);
  write_bytes(user + "/Info.bin", "x");
  EXPECT_TRUE(file_remove("INFO.BIN"));
  EXPECT_FALSE(std::filesystem::exists(user + "/Info.bin"));
}

}  // namespace
