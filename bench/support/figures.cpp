/*
 * Sorts its own copy of the samples to take the median, and joins the first three fields of
 * /proc/loadavg, left empty if unreadable.
 */
#include "support/figures.hpp"

#include <algorithm>
#include <fstream>

namespace zwbench {

double median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

}  // namespace zwbench
