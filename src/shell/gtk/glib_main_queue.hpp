#pragma once
// MainQueue on the GLib main loop that GTK runs.
#include "app/main_queue.hpp"

namespace zw::gtk {

class GlibMainQueue final : public MainQueue {
 public:
  void post(std::function<void()> task) override;
};

}  // namespace zw::gtk
