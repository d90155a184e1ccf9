#include "sync/maps/fonts.hpp"

#include <mutex>

#include <fontconfig/fontconfig.h>

namespace zw {

void ensure_font_database() {
  static std::once_flag once;
  // Scanning the font folders is the slow part of text; it happens once here,
  // and every render thread's text layout reads the same configuration.
  std::call_once(once, [] { FcInit(); });
}

std::string font_family_for(const std::string& family) {
  ensure_font_database();
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!pattern) return "";
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string name;
  FcChar8* value = nullptr;
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch) {
    name = reinterpret_cast<const char*>(value);
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return name;
}

}  // namespace zw
