// Opening the sign-in page: a %BROWSER% program gets the URL as its one
// argument, and its failing exit is reported; only web URLs are handed over.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>

#include <windows.h>

#include "platform/browser.hpp"

namespace {

class BrowserVariable {
 public:
  explicit BrowserVariable(const wchar_t* value) { SetEnvironmentVariableW(L"BROWSER", value); }
  ~BrowserVariable() { SetEnvironmentVariableW(L"BROWSER", nullptr); }
};

TEST(Browser, AFailingBrowserProgramIsReported) {
  // reg.exe takes the URL for a command it does not know and exits with 1.
  BrowserVariable browser(L"reg.exe");
  std::mutex mutex;
  std::condition_variable told;
  std::optional<std::string> failure;
  auto opened = zw::platform::open_in_browser("http://127.0.0.1:9/api/auth/companion/start?state=x&y=%20",
                                              [&](const std::string& description) {
                                                std::lock_guard lock(mutex);
                                                failure = description;
                                                told.notify_all();
                                              });
  ASSERT_TRUE(opened) << opened.error();
  std::unique_lock lock(mutex);
  ASSERT_TRUE(told.wait_for(lock, std::chrono::seconds(60), [&] { return failure.has_value(); }));
  EXPECT_EQ(*failure, "reg.exe exited with status 1");
}

TEST(Browser, AMissingBrowserProgramFailsAtOnce) {
  BrowserVariable browser(L"no-such-browser-program.exe");
  auto opened = zw::platform::open_in_browser("https://guild.example.org/", {});
  ASSERT_FALSE(opened);
  EXPECT_TRUE(opened.error().starts_with("no-such-browser-program.exe: ")) << opened.error();
}

TEST(Browser, OnlyWebAddressesAreOpened) {
  for (const char* url : {"C:\\Windows\\System32\\calc.exe", "file:///C:/Windows/win.ini", "javascript:alert(1)", "http:"}) {
    auto opened = zw::platform::open_in_browser(url, {});
    ASSERT_FALSE(opened) << url;
    EXPECT_EQ(opened.error(), "not a web address: only http and https links are opened");
  }
}

}  // namespace
