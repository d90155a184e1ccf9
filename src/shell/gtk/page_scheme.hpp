#pragma once
// Serves the page's embedded files to the web view from its own URI scheme,
// with the content security policy as a response header on every load.
#include <webkit2/webkit2.h>

namespace zw::gtk {

void register_page_scheme(WebKitWebContext* context);

}  // namespace zw::gtk
