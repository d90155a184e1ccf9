#pragma once
// The font database of the map renderer: the system's fontconfig set-up,
// loaded once per process and shared by every render.
#include <string>

namespace zw {

// Loads the font configuration on first use; later calls return at once.
void ensure_font_database();

// The family fontconfig picks for `family` (a generic name such as
// "sans-serif", or a family name); empty when it picks none.
std::string font_family_for(const std::string& family);

}  // namespace zw
