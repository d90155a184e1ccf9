#pragma once
// The web context and settings of the window's page. The page is one local
// application served from the program's own files: it loads nothing from the
// network, keeps nothing on disk, draws a few cards and keeps running while
// the window is hidden, so the web view is set up for that and no more.
#include <webkit2/webkit2.h>

namespace zw::gtk {

// A new web context that caches nothing (the document viewer cache model).
WebKitWebContext* new_page_web_context();

// Draws without the GPU and leaves out the engine features the page never
// uses (WebGL, audio and video, the back-forward page cache, web storage).
void apply_page_settings(WebKitSettings* settings);

}  // namespace zw::gtk
