// A vector printed five values to a line under one picture.
#include "estimation/nonparametric/linear_programming.h"
#include "runtime/text/formatter.h"
#include "runtime/text/number_picture.h"

namespace quob::estimation {

void PrintValueRows(const double* values, std::int64_t count) {
  char picture[runtime::kPictureSize];
  runtime::ChoosePicture(values, nullptr, false, static_cast<int>(count), 12, picture);
  for (std::int64_t i = 0; i < count; ++i) runtime::FormatOutput("%Y%s", picture, values[i], (i + 1) % 5 == 0 ? "\n" : " ");
  runtime::FormatOutput("\n\n");
}

}  // namespace quob::estimation
