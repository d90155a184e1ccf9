#pragma once
// The failure text of a platform facility the Windows build does not have yet.
namespace zw::platform {

inline constexpr const char* kNotAvailableOnWindows = "not available on Windows yet";

}  // namespace zw::platform
