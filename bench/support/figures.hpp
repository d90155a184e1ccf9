#pragma once
// Small helpers the benchmarks print their figures with.
#include <string>
#include <vector>

namespace zwbench {

// The median of the values (the mean of the middle two for an even count),
// or -1 when there are none.
double median(std::vector<double> values);

// The machine's load averages over 1, 5 and 15 minutes, as /proc/loadavg has them.
std::string load_average();

}  // namespace zwbench
