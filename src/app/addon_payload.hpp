#pragma once
// The addon that ships inside the program.
#include <span>
#include <string>
#include <vector>

#include "common/embedded.hpp"

namespace zw {

// The shipped addon's files in the order they are installed: Zestwick.toc,
// then the files its table of contents loads, in that order, then the rest
// (media, fonts, licence), each folder's files before its sub-folders, sorted.
std::span<const EmbeddedFile> addon_payload();

// `files` in that installation order; `files` holds Zestwick.toc at its top.
std::vector<EmbeddedFile> order_addon_payload(std::span<const EmbeddedFile> files);

// The version line of the embedded Zestwick.toc, or "0.0.0".
std::string shipped_version();

}  // namespace zw
