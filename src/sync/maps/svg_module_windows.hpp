#pragma once
// The Windows build's SVG renderer: a WebAssembly module turned into C
// (scripts/windows-deps), with the handful of host functions its bindings
// import written here: an object table standing in for the script engine's
// strings, byte arrays, arrays and iterators. One SvgModule is one instance
// of the module with its own memory (one idle instance is kept for the next
// SvgModule, a failed one never); calls into any instance are serialised
// (the C runtime keeps its trap state in globals), each made on a thread with
// a large stack, and a trap fails the call and retires the instance.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.hpp"

namespace zw {

class SvgModule {
 public:
  struct Pixels {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // premultiplied red, green, blue, alpha per pixel
  };
  using FontBytes = std::shared_ptr<const std::string>;

  static Result<std::unique_ptr<SvgModule>> create();
  ~SvgModule();
  SvgModule(const SvgModule&) = delete;
  SvgModule& operator=(const SvgModule&) = delete;

  // Parses `svg` with the options (the bindings' JSON) and the fonts; on
  // success the module holds the drawing until the next parse.
  Status parse(std::string_view svg, const std::string& options_json, const std::vector<FontBytes>& fonts);
  // Draws the parsed document at its own size.
  Result<Pixels> render();

  struct Host;

 private:
  SvgModule();
  std::unique_ptr<Host> host_;
};

}  // namespace zw
