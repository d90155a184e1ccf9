// The file helpers that differ per system behave the same on each: exclusive
// creation, appends, identities and regular-file reads.
#include <gtest/gtest.h>

#include "common/append_file.hpp"
#include "common/file_read.hpp"
#include "common/new_file.hpp"
#include "support/helpers.hpp"

namespace fs = std::filesystem;

// The result has three outcomes: true when the file was made, false when the name is already
// taken, be it by a file, a folder or a link, and an error when the file cannot be made for
// another reason, such as a missing folder.
TEST(WriteNewFile, WritesOnlyWhereNothingOfThatNameExists) {
  zwtest::TempDir dir;
  ASSERT_EQ(zw::write_new_file(dir / "fresh.txt", "one"), true);
  EXPECT_EQ(zwtest::read_file(dir / "fresh.txt"), "one");

  EXPECT_EQ(zw::write_new_file(dir / "fresh.txt", "two"), false);
  EXPECT_EQ(zwtest::read_file(dir / "fresh.txt"), "one");

  fs::create_directory(dir / "folder");
  EXPECT_EQ(zw::write_new_file(dir / "folder", "three"), false);
  EXPECT_TRUE(fs::is_directory(dir / "folder"));

  std::error_code ec;
  fs::create_symlink(dir / "missing-target", dir / "dangling", ec);
  if (ec == std::errc::function_not_supported) GTEST_SKIP() << "links cannot be made here: " << ec.message();
  ASSERT_FALSE(ec) << ec.message();
  // A dangling link counts as a taken name. A plain open for writing would follow it and create
  // missing-target, which the next check rules out.
  EXPECT_EQ(zw::write_new_file(dir / "dangling", "four"), false);
  EXPECT_FALSE(fs::exists(dir / "missing-target"));

  auto failed = zw::write_new_file(dir / "no-such-folder/file.txt", "five");
  ASSERT_FALSE(failed);
  EXPECT_FALSE(failed.error().empty());
}

TEST(AppendToFile, CreatesTheFileThenAddsAtItsEnd) {
  zwtest::TempDir dir;
  ASSERT_TRUE(zw::append_to_file(dir / "log.txt", "first\n"));
  ASSERT_TRUE(zw::append_to_file(dir / "log.txt", "second\n"));
  EXPECT_EQ(zwtest::read_file(dir / "log.txt"), "first\nsecond\n");
  // Only the file is created on demand, not the folder above it.
  EXPECT_FALSE(zw::append_to_file(dir / "no-such-folder/log.txt", "x"));
}

// Both files hold the same three bytes, so size and content cannot tell them apart; the pair of
// device and file must. The folder link is followed, so it shares its target's pair.
TEST(IdentityOf, NamesTheFileNotThePath) {
  zwtest::TempDir dir;
  zwtest::write_file(dir / "a.txt", "abc");
  zwtest::write_file(dir / "b.txt", "abc");
  fs::create_directory(dir / "folder");
  std::error_code ec;
  fs::create_directory_symlink(dir / "folder", dir / "folder-link", ec);
  if (ec == std::errc::function_not_supported) GTEST_SKIP() << "links cannot be made here: " << ec.message();
  ASSERT_FALSE(ec) << ec.message();

  auto a = zw::identity_of(dir / "a.txt");
  auto b = zw::identity_of(dir / "b.txt");
  auto folder = zw::identity_of(dir / "folder");
  auto linked = zw::identity_of(dir / "folder-link");
  ASSERT_TRUE(a && b && folder && linked);
  EXPECT_EQ(a->size, 3u);
  EXPECT_NE(std::pair(a->device, a->file), std::pair(b->device, b->file));
  EXPECT_EQ(std::pair(folder->device, folder->file), std::pair(linked->device, linked->file));
  EXPECT_FALSE(zw::identity_of(dir / "missing"));
}

TEST(RegularFile, ReadsRegularFilesAndPassesOverTheRest) {
  zwtest::TempDir dir;
  // The length is given because the text holds a NUL: built from the pointer alone, the string
  // would end after "a". The CR LF pair would show a read that translates line ends.
  zwtest::write_file(dir / "data.bin", std::string("a\0b\r\nc", 6));
  fs::create_directory(dir / "folder");

  auto bytes = zw::read_regular_file(dir / "data.bin");
  // Two layers: the outer one is empty on an error, the inner one when there is no regular file to
  // read.
  ASSERT_TRUE(bytes && *bytes);
  EXPECT_EQ(**bytes, std::string("a\0b\r\nc", 6));

  auto file = zw::RegularFile::open(dir / "data.bin");
  ASSERT_TRUE(file && *file);
  EXPECT_EQ((*file)->size_when_opened(), 6u);
  EXPECT_EQ((*file)->identity_when_opened(), *zw::identity_of(dir / "data.bin"));

  // A folder and a missing name are not errors: the call succeeds with an empty inner value.
  for (const char* name : {"folder", "missing"}) {
    auto other = zw::read_regular_file(dir / name);
    ASSERT_TRUE(other) << name << ": " << other.error();
    EXPECT_FALSE(*other) << name;
  }
}
