#pragma once
// The program's own icons, rendered from its artwork at build time and
// embedded: the window icon in 16 to 256 pixels and the 32 x 32 tray icon.
#include <span>
#include <string>

#include <gtk/gtk.h>

#include "common/embedded.hpp"
#include "common/result.hpp"

namespace zw {
// The embedded PNG files: "app-<size>.png" and "tray-32.png".
std::span<const EmbeddedFile> icon_files();
}  // namespace zw

namespace zw::gtk {

// The window icon in every size; free with g_list_free_full(list, g_object_unref).
GList* window_icon_list();

struct TrayIconFile {
  std::string folder;  // the icon theme path handed to the tray host
  std::string name;    // the icon name inside it
};

// The tray host loads icons by name from a folder, so the embedded tray icon
// is written to a folder of the user's runtime files first.
Result<TrayIconFile> write_tray_icon_file();

}  // namespace zw::gtk
