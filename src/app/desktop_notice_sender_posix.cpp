/*
 * Wraps the session-bus notification service as a notice sender and passes on only its title and
 * body.
 */
#include "app/desktop_notice_sender.hpp"

#include "platform/linux/desktop_notifications.hpp"

namespace zw {
namespace {

class BusNoticeSender final : public NoticeSender {
 public:
  Status show(const Notice& notice) override { return service_.show(notice.title, notice.body); }
  platform::DesktopNotifications& service() { return service_; }

 private:
  platform::DesktopNotifications service_;
};

}  // namespace

std::unique_ptr<NoticeSender> desktop_notice_sender(std::function<void()> on_open) {
  auto sender = std::make_unique<BusNoticeSender>();
  // An empty callback is never registered, so no default action could call an empty std::function.
  if (on_open) sender->service().on_default_action(std::move(on_open));
  return sender;
}

}  // namespace zw
