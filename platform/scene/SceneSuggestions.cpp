// Near misses for "did you mean": keys, field names and component types.

#include <algorithm>
#include <cctype>
#include <limits>
#include <vector>

#include "platform/scene/SceneFileParts.h"

namespace engine::scenefile {

// Levenshtein distance kept in a single row: after round i, row[j] is the cost of turning the
// first i letters of a into the first j of b. "helth" and "health" are 1 apart.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  if (a.size() > 64 || b.size() > 64) return std::numeric_limits<std::size_t>::max();
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // The value from the previous row is saved before it is overwritten, as the next column
      // needs it as its diagonal.
      std::size_t up = row[j];
      std::size_t same =
          std::tolower(static_cast<unsigned char>(a[i - 1])) == std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

}  // namespace engine::scenefile
