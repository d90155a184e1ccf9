/*
 * Hands the embedded PNG icons to GTK in two forms: decoded in memory as a list of window icons,
 * and written to disk as a file that a tray host can look up by folder and name. An icon that
 * cannot be decoded is left out of the window list, whereas a failure on the tray path is returned
 * as an error.
 */
#include "shell/gtk/app_icons.hpp"

#include <system_error>

#include <unistd.h>

#include "common/paths.hpp"

namespace zw::gtk {
namespace {

GdkPixbuf* pixbuf_from_png(std::string_view bytes) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (!loader) return nullptr;
  GdkPixbuf* pixbuf = nullptr;
  if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
    // The loader owns the pixbuf, so this extra reference keeps it alive after the loader is
    // released; the caller must drop it.
    if (pixbuf) g_object_ref(pixbuf);
  }
  g_object_unref(loader);
  return pixbuf;
}

}  // namespace

GList* window_icon_list() {
  GList* list = nullptr;
  for (const EmbeddedFile& file : icon_files()) {
    if (!file.path.starts_with("app-")) continue;
    if (GdkPixbuf* pixbuf = pixbuf_from_png(file.bytes)) list = g_list_append(list, pixbuf);
  }
  return list;
}

Result<TrayIconFile> write_tray_icon_file() {
  const EmbeddedFile* icon = find_embedded(icon_files(), "tray-32.png");
  if (!icon) return fail("the tray icon is missing from the program");
  std::string runtime = env_text("XDG_RUNTIME_DIR");
  fs::path folder = fs::path(runtime.empty() ? g_get_user_cache_dir() : runtime) / "zestwick-companion";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return fail("tray icon folder " + path_to_text(folder) + ": " + ec.message());
  const std::string name = "zestwick-companion-tray";
  fs::path target = folder / (name + ".png");
  // The process id keeps two running copies from sharing a temporary file.
  fs::path temp = folder / (name + ".png." + std::to_string(::getpid()) + ".tmp");
  if (auto written = write_file_atomically(target, icon->bytes, temp); !written) {
    return fail("tray icon " + path_to_text(target) + ": " + written.error());
  }
  return TrayIconFile{path_to_text(folder), name};
}

}  // namespace zw::gtk
