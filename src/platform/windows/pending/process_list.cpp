// Placeholder until the process snapshot backend lands.
#include "platform/process_list.hpp"
#include "platform/windows/pending/not_available.hpp"

namespace zw {

Result<std::vector<ProcessEntry>> list_processes() { return fail(platform::kNotAvailableOnWindows); }

}  // namespace zw
