#include "shell/win32/balloon_notices.hpp"

#include <chrono>
#include <future>
#include <memory>

namespace zw::win32 {
namespace {

// A main thread that has not shown the balloon by then is busy ending.
constexpr std::chrono::seconds kAnswerLimit{10};

}  // namespace

Status BalloonNotices::show(const Notice& notice) {
  auto answer = std::make_shared<std::promise<Status>>();
  std::future<Status> shown = answer->get_future();
  main_thread_.post([this, notice, answer] {
    if (!icon_) {
      answer->set_value(fail("no tray icon yet"));
      return;
    }
    answer->set_value(icon_->show_balloon(notice.title, notice.body));
  });
  if (shown.wait_for(kAnswerLimit) != std::future_status::ready) return fail("the tray did not answer");
  return shown.get();
}

}  // namespace zw::win32
