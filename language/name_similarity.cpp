// Similarity of names for the "Is it possible you meant" suggestions: the
// number of deletions and insertions of a shortest edit script (Myers'
// difference algorithm) turned into a score between 0 and 1.
#include <cmath>
#include <cstring>
#include <vector>

#include "language/symbol_table.h"

namespace quob::language {

namespace {

// D of a shortest edit script from a to b, characters compared exactly.
int EditDistance(const char* a, int n, const char* b, int m) {
  const int max = n + m;
  std::vector<int> v(2 * max + 2, 0);
  for (int d = 0; d <= max; ++d) {
    for (int k = -d; k <= d; k += 2) {
      int x = (k == -d || (k != d && v[max + k - 1] < v[max + k + 1])) ? v[max + k + 1] : v[max + k - 1] + 1;
      int y = x - k;
      while (x < n && y < m && a[x] == b[y]) ++x, ++y;
      v[max + k] = x;
      if (x >= n && y >= m) return d;
    }
  }
  return max;
}

}  // namespace

double NameSimilarity(const char* a, const char* b) {
  const int n = static_cast<int>(std::strlen(a)), m = static_cast<int>(std::strlen(b));
  const int d = EditDistance(a, n, b, m);
  if (d == 0) return 1.0;
  if ((n == 0) != (m == 0)) return 0.0;
  const double mean = (n + m) / 2.0;
  return std::pow((mean - d / 2.0) / mean, 0.15 * mean);
}

}  // namespace quob::language
