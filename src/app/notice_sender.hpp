#pragma once
// Where desktop notifications go: the desktop's notification service on
// Linux, the tray icon's balloon on Windows.
#include "app/notice_rules.hpp"
#include "common/result.hpp"

namespace zw {

class NoticeSender {
 public:
  virtual ~NoticeSender() = default;
  // Shows `notice`; fails with a short text when the desktop cannot (no
  // notification service, no tray icon). Any thread.
  virtual Status show(const Notice& notice) = 0;
};

}  // namespace zw
