/*
 * Checks how running programs are listed and named, first with a real child process and then with
 * a hand-made folder laid out like /proc. A snapshot is a fixed list that find_process searches by
 * name without regard to ASCII letter case, so noticing an exit takes a new snapshot. The
 * hand-made folder covers entries that are hard to produce on demand, such as rewritten titles and
 * processes that have just ended.
 */
#include <gtest/gtest.h>

#include <map>

#include <unistd.h>

#include "game_process.hpp"
#include "platform/linux/proc_processes.hpp"
#include "common/text.hpp"
#include "support/helpers.hpp"
#include "wow/process_watch.hpp"

// The whole name must match, so a trailing space or a missing letter is a difference. In the
// non-ASCII rows \x96 and \xb6 are different bytes and stay different, while the W and EXE around
// them still fold.
TEST(ExeNameMatches, FoldsOnlyAsciiLetters) {
  struct Case {
    const char* a;
    const char* b;
    bool match;
  } cases[] = {
      {"WOW.EXE", "Wow.exe", true},
      {"wowclassic.exe", "WowClassic.exe", true},
      {"Wow.exe", "Wow.exe ", false},
      {"Wow.exe", "Wow.ex", false},
      {"W\xc3\x96W.exe", "W\xc3\xb6W.exe", false},  // Ö and ö: non-ASCII letters keep their case
      {"W\xc3\xb6W.exe", "w\xc3\xb6w.EXE", true},
      {"", "", true},
  };
  for (const auto& c : cases) EXPECT_EQ(zw::exe_name_matches(c.a, c.b), c.match) << c.a << " / " << c.b;
}

TEST(ProcessSnapshot, SeesARealProcessByItsWindowsStyleNameUntilItExits) {
  zwtest::TempDir dir;
  const std::string exe = zwtest::unique_game_exe_name();
  zwtest::GameProcess game(dir / "drive_c/Games/WoW/_forever_" / exe,
                           "C:\\Games\\WoW\\_forever_\\" + exe);
  auto running = zw::process_snapshot();
  ASSERT_TRUE(running) << running.error();
  // Searches with the lower-case form; the entry found must still carry the original spelling.
  const zw::ProcessEntry* found = zw::find_process(*running, zw::ascii_lower(exe));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->exe_name, exe);
  EXPECT_EQ(found->pid, static_cast<std::uint32_t>(game.pid()));
  // The test program itself is listed under its own file name.
  EXPECT_NE(zw::find_process(*running, std::filesystem::path(zwtest::read_file("/proc/self/cmdline").c_str()).filename().string()),
            nullptr);

  game.stop();
  auto after = zw::process_snapshot();
  ASSERT_TRUE(after) << after.error();
  EXPECT_EQ(zw::find_process(*after, exe), nullptr);
}

TEST(ProcList, NameFromArgv0ElseComm) {
  zwtest::TempDir proc;
  using namespace std::string_literals;
  // The s suffix keeps the embedded NULs; a plain literal would end at the first one. The name is
  // what follows the last backslash of the first argument.
  zwtest::write_file(proc / "12/cmdline", "C:\\Program Files\\World of Warcraft\\_forever_\\Wow.exe\0--arg\0"s);
  zwtest::write_file(proc / "13/cmdline", "");
  // A slash in comm is part of the name, so this text is not cut like a path; only the line end
  // goes.
  zwtest::write_file(proc / "13/comm", "kworker/0:1\n");
  // Written as two literals because "\060" in one would be read as a single octal escape, the
  // character '0'.
  zwtest::write_file(proc / "15/cmdline", "/usr/bin/sleep\0"s + "60\0"s);
  // Nothing follows the last slash, so there is no file name and comm is used instead.
  zwtest::write_file(proc / "16/cmdline", "/opt/tool/\0"s);
  zwtest::write_file(proc / "16/comm", "tool\n");
  zwtest::write_file(proc / "17/cmdline", "postgres: checkpointer ");  // rewritten title without NUL
  // 0xFF cannot occur in UTF-8, so it is expected as U+FFFD in the name.
  zwtest::write_file(proc / "18/cmdline", "bad\xff\0"s);
  // Has neither cmdline nor comm: it must be left out without failing the whole list.
  std::filesystem::create_directories(proc / "14");          // ended while the list was taken
  zwtest::write_file(proc / "self/cmdline", "x");  // not a process number
  // This is 2^32, one more than a 32-bit process number can hold; cut to 32 bits it would turn up
  // as process 0.
  zwtest::write_file(proc / "4294967296/cmdline", "too-big-for-a-pid");
  zwtest::write_file(proc / "uptime", "1 2\n");

  auto list = zw::list_processes_in(proc.path());
  ASSERT_TRUE(list) << list.error();
  std::map<std::uint32_t, std::string> names;
  // The map sorts by process number, so the order of the folder listing does not matter.
  for (const auto& p : *list) names[p.pid] = p.exe_name;
  EXPECT_EQ(names, (std::map<std::uint32_t, std::string>{{12, "Wow.exe"},
                                                         {13, "kworker/0:1"},
                                                         {15, "sleep"},
                                                         {16, "tool"},
                                                         {17, "postgres: checkpointer "},
                                                         {18, "bad\uFFFD"}}));
}

TEST(ProcList, FolderThatCannotBeListedFails) {
  zwtest::TempDir dir;
  auto list = zw::list_processes_in(dir / "missing");
  ASSERT_FALSE(list);
  EXPECT_EQ(list.error(), "process list failed: No such file or directory");
}
