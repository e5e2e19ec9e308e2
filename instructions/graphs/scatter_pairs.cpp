// Scatter pairs from matrix columns (a single column serves every pair) or from cards.
#include "instructions/graphs/scatter_pairs.h"

#include <algorithm>
#include <cstring>

#include "instructions/graphs/graph_arrays.h"
#include "instructions/graphs/graph_series.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/blocks/supplementary_cards.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"

namespace quob::graphinstr {
namespace {

// Turns either two matrices or a run of cards into parallel lists of x items, y items, styles and
// labels, one element per pair. Both sources fill the same lists and feed the common entry range;
// a shared last step then completes styles, labels and range. The items refer to data by pointer,
// into the matrix or into columns kept in the result.
constexpr int kNoData = 601;
constexpr int kNoSeries = 506;
constexpr int kColumnsDiffer = 1226;
constexpr int kBothNeeded = 1227;

const language::MATRIX* DataMatrix(int k) {
  const auto* a = static_cast<const language::MATRIX*>(transform::OptionObject(k));
  if (a == nullptr || a->RawData() == nullptr) runtime::ReportError(kNoData, a != nullptr ? a->Name() : "X");
  return a;
}

// Column j (from 0) of a REAL matrix as a series item of entries 1..rows.
graphics::GraphSeriesItem Column(const language::MATRIX* a, std::int64_t j, std::int64_t rows, ScatterPairs& out) {
  graphics::GraphSeriesItem item;
  item.first = 1;
  item.last = rows;
  // An untransposed matrix is stored column by column, so column j starts j * Rows() elements in
  // and the item can point straight into the matrix, which must outlive it.
  if (!a->Transposed()) {
    item.data = static_cast<const double*>(a->RawData()) + j * a->Rows();
    return item;
  }
  // A column of a transposed view is not contiguous and has to be copied. Later growth of copies
  // moves the inner vectors without relocating their buffers, so earlier item pointers stay valid.
  // Copying a whole ScatterPairs would leave the new items pointing at the old one's buffers.
  std::vector<double>& copy = out.copies.emplace_back(static_cast<std::size_t>(rows));
  for (std::int64_t i = 0; i < rows; ++i)
    copy[static_cast<std::size_t>(i)] = *static_cast<const double*>(language::MATRIX::RectElementAddress(a, i + 1, j + 1));
  item.data = copy.data();
  return item;
}

std::int64_t CardEntry(const interp::CardItem& item) {
  if (item.type == 0 || item.value == nullptr) return transform::kNotGiven;
  // A real entry is cut toward zero, so 3.9 becomes 3. Any other type is read as a 64-bit integer.
  if (item.type == language::kTypeReal) return static_cast<std::int64_t>(*static_cast<const double*>(item.value));
  return *static_cast<const std::int64_t*>(item.value);
}

std::string CardLabel(const interp::CardItem& item) {
  if (item.type != language::kTypeLabel || item.value == nullptr) return {};
  const char* text = static_cast<const char*>(item.value);
  // The label may fill all 16 bytes without a terminator, so the scan is bounded. Trailing blanks
  // are then dropped.
  std::size_t n = strnlen(text, 16);
  while (n > 0 && text[n - 1] == ' ') --n;
  return std::string(text, n);
}

}  // namespace

ScatterPairs ReadScatterPairs(int x_option, int y_option, int sym_option, int kla_option, int smp_option,
                              std::int64_t (*keys_of)(std::int64_t pairs)) {
  ScatterPairs out;
  bool sym_given = false, kla_given = false;
  const std::vector<std::int32_t> sym = IntegerArrayOption(sym_option, &sym_given);
  const std::vector<std::string> kla = TextArrayOption(kla_option, &kla_given);
  const transform::CompiledFormula smp = transform::OptionFormula(smp_option);
  const bool x_given = transform::OptionSet(x_option), y_given = transform::OptionSet(y_option);
  std::int64_t pairs = 0;
  std::vector<std::string> card_labels, names;
  std::int64_t first = transform::kNotGiven, last = transform::kNotGiven;
  if (x_given || y_given) {
    if (!x_given || !y_given) runtime::ReportError(kBothNeeded);
    const language::MATRIX* x = DataMatrix(x_option);
    const language::MATRIX* y = DataMatrix(y_option);
    const std::int64_t cx = x->Cols(), cy = y->Cols();
    // A single column on one side is paired with every column of the other: 1 and 3 columns give 3
    // pairs, while 2 and 3 are an error.
    if (cx != cy && cx != 1 && cy != 1) runtime::ReportError(kColumnsDiffer, static_cast<long>(cx), static_cast<long>(cy));
    pairs = std::max(cx, cy);
    // Only the rows present in both matrices are used.
    const std::int64_t rows = std::min(x->Rows(), y->Rows());
    for (std::int64_t j = 0; j < pairs; ++j) {
      out.x.push_back(Column(x, cx == 1 ? 0 : j, rows, out));
      out.y.push_back(Column(y, cy == 1 ? 0 : j, rows, out));
    }
    card_labels.assign(static_cast<std::size_t>(pairs), std::string());
    names = card_labels;
    // Without common rows both ends stay kNotGiven for CompleteGraphRange.
    if (rows >= 1) first = 1, last = rows;
  } else {
    pairs = transform::EntryParameter(1);
    // A missing count or one below 1 means one pair.
    if (pairs == transform::kNotGiven || pairs < 1) pairs = 1;
    const std::int64_t range = language::GetTypeTable().Intern(language::kCatDescriptor, 16, 0);
    // The range descriptor takes two places on the card read back, its start and its end. Five
    // types therefore give items 0 to 5, with the style at 4 and the label at 5.
    const std::vector<std::int64_t> types = {language::kTypeSeriesReal, language::kTypeSeriesReal, range,
                                             language::kTypeInteger, language::kTypeLabel};
    std::vector<language::SERIES*> xs, ys;
    std::vector<std::int64_t> ends;
    std::vector<std::int32_t> card_styles;
    for (std::int64_t i = 0; i < pairs; ++i) {
      const std::vector<interp::CardItem> card = interp::NextSupplementaryCard(i, types);
      // A short card yields empty items of type 0, which the readers below treat as not given.
      auto item = [&](std::size_t k) { return k < card.size() ? card[k] : interp::CardItem{}; };
      auto* sx = static_cast<language::SERIES*>(item(0).type != 0 ? item(0).value : nullptr);
      auto* sy = static_cast<language::SERIES*>(item(1).type != 0 ? item(1).value : nullptr);
      if (sx == nullptr || sy == nullptr) runtime::ReportError(kNoSeries);
      std::int64_t xs0 = CardEntry(item(2)), xs1 = CardEntry(item(3));
      // Both series start from the range on the card but are fitted separately, so x and y of one
      // pair may end up with different ends.
      std::int64_t ys0 = xs0, ys1 = xs1;
      FitGraphSeries(sx, &xs0, &xs1);
      FitGraphSeries(sy, &ys0, &ys1);
      xs.push_back(sx), ys.push_back(sy);
      ends.insert(ends.end(), {xs0, xs1, ys0, ys1});
      Unite(&first, &last, xs0, xs1);
      Unite(&first, &last, ys0, ys1);
      // 0 marks a style that was not given and is filled in after the loop.
      card_styles.push_back(item(4).type != 0 && item(4).value != nullptr ? static_cast<std::int32_t>(CardEntry(item(4))) : 0);
      card_labels.push_back(CardLabel(item(5)));
      names.push_back(SeriesLabel(sy));
    }
    for (std::int64_t i = 0; i < pairs; ++i) {
      // Each pair has four consecutive ends, x start, x end, y start and y end, so the second pair
      // uses elements 4 to 7.
      const std::size_t k = static_cast<std::size_t>(i) * 4;
      out.x.push_back(SeriesItem(xs[static_cast<std::size_t>(i)], ends[k], ends[k + 1]));
      out.y.push_back(SeriesItem(ys[static_cast<std::size_t>(i)], ends[k + 2], ends[k + 3]));
    }
    out.styles = card_styles;
  }
  // Style numbers must match the pairs, but key labels must match the key entries, which can be
  // fewer when overlays are left out of the key.
  const std::int64_t keys = keys_of(pairs);
  if (sym_given) CheckArrayLength(sym.size(), pairs);
  if (kla_given) CheckArrayLength(kla.size(), keys);
  // Matrix pairs arrive here with no styles at all, so each gets 0 and takes the default below.
  out.styles.resize(static_cast<std::size_t>(pairs), 0);
  out.labels.resize(static_cast<std::size_t>(pairs));
  for (std::int64_t i = 0; i < pairs; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    // The card's style wins, then SYM, then the pair number counted from 1.
    if (out.styles[k] == 0) out.styles[k] = sym_given ? sym[k] : static_cast<std::int32_t>(i + 1);
    // The card's label wins, then KLA for pairs in the key, then the name of the y series, which
    // is empty for matrix pairs.
    if (!card_labels[k].empty()) out.labels[k] = card_labels[k];
    else if (kla_given && i < keys) out.labels[k] = kla[k].substr(0, 255);
    else out.labels[k] = names[k];
  }
  out.range = CompleteGraphRange(first, last, smp);
  return out;
}

}  // namespace quob::graphinstr
