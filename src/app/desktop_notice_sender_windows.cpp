/*
 * Always returns null, so callers must test the result first.
 */
#include "app/desktop_notice_sender.hpp"

namespace zw {

std::unique_ptr<NoticeSender> desktop_notice_sender(std::function<void()>) { return nullptr; }

}  // namespace zw
