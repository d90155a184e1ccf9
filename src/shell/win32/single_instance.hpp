#pragma once
// One desktop program per user and config folder. The first launch holds a
// named mutex in the session ("Local\" + a name made from its config folder)
// for its whole life and names its hidden window after it; a later launch
// with the same folder finds that window, asks it to present the page and
// ends. Windows releases the mutex when its owner ends, however it ends, so
// a killed program never blocks the next launch.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <windows.h>

#include "common/result.hpp"

namespace zw::win32 {

class SingleInstance {
 public:
  // Claims the program's mutex for `config_dir`, or, when another program
  // holds it, asks that one's window to present the page and answers an
  // instance that handed_over(). Fails when the running program neither
  // answers nor ends within `limit`. Without a config folder nothing is enforced.
  static Result<std::unique_ptr<SingleInstance>> claim(const std::optional<std::filesystem::path>& config_dir,
                                                       std::chrono::milliseconds limit);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  bool handed_over() const { return handed_over_; }
  // The title of the first program's hidden window.
  const std::wstring& window_title() const { return window_title_; }

  // The message a later launch sends that window: present the page.
  static UINT present_message();
  // The name part for a config folder (its path, hashed), shared by the mutex and the window.
  static std::wstring name_for(const std::filesystem::path& config_dir);

 private:
  SingleInstance() = default;
  HANDLE mutex_ = nullptr;
  bool handed_over_ = false;
  std::wstring window_title_;
};

}  // namespace zw::win32
