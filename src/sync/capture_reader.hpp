#pragma once
// Reading one SavedVariables file for a sync: only the members the upload
// uses, straight from the interpreter, each profile as JSON text.
#include <filesystem>
#include <optional>

#include "common/result.hpp"
#include "sync/captures.hpp"
#include "wow/saved_variables.hpp"

namespace zw {

// The file's FileCapture, or none when `path` is not a regular file. The
// members a sync does not upload (professionDetail, log, inbox, settings, ...)
// are never converted; the uploaded ones follow the reader's conversion and
// its limits, and fail like read_saved_variables.
Result<std::optional<FileCapture>> read_file_capture(const std::filesystem::path& path,
                                                      const SavedVariablesLimits& limits = {});

}  // namespace zw
