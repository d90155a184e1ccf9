#pragma once
// Semantic versions (MAJOR.MINOR.PATCH[-PRERELEASE][+BUILD]) and their order.
#include <string>
#include <string_view>
#include <vector>

#include "common/result.hpp"

namespace zw {

struct SemVer {
  unsigned long long major = 0, minor = 0, patch = 0;
  std::vector<std::string> prerelease;  // dot-separated identifiers; empty for a release
};

// Reads a version; a leading "v" is accepted, build metadata is ignored.
Result<SemVer> parse_semver(std::string_view text);

// Negative, zero or positive as `a` orders before, with or after `b`
// (a pre-release orders before its release; build metadata has no say).
int compare_semver(const SemVer& a, const SemVer& b);

}  // namespace zw
