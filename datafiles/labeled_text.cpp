// The reader of labeled, comma-separated and tab-separated text.
#include "datafiles/labeled_text.h"

#include "datafiles/shared_text.h"
#include "runtime/errors/error_report.h"
#include "runtime/units/unit.h"

namespace quob::datafiles {
namespace {

inline constexpr int kErrorNotThisFormat = 1819;
inline constexpr std::int32_t kLabeledTextMask = 254;  // bit 7: the label shift

}  // namespace

// The delimiter rules are set on the source once, here; Open rewinds the source but does not apply
// them again.
DataPRN::DataPRN(int variant) : variant_(variant) { ApplyDelimiterRules(content_.source, variant); }

void DataPRN::SetUnit(runtime::UNIT* unit) {
  EBaseRead::SetUnit(unit);
  content_.source.SetUnit(unit);
}

bool DataPRN::Open() {
  options.labels_mode = 2;
  options.capability_mask = kLabeledTextMask;
  content_.source.SetUnit(unit_);
  content_.source.Rewind();
  const bool text = LooksLikeText(content_.source);
  // The check reads from the source, so a second rewind is needed for NextCell to start at the
  // first line.
  content_.source.Rewind();
  if (!text) {
    if (unit_ != nullptr) unit_->Close();
    runtime::ReportError(kErrorNotThisFormat, "Text file");
    return false;
  }
  content_.row = 0;
  content_.column = 0;
  return true;
}

int DataPRN::NextCell(std::int64_t& row, std::int64_t& column) {
  TextDataUnitSource& source = content_.source;
  while (!source.ReadToken(false)) {
    // Returning before the row is counted lets a later call go on with the same row when input
    // arrives.
    if (!SharedText().reuse_token && source.SkipLine(false) == runtime::kNoInputNow) return kCellEndOfData;
    // Lines without fields count as rows too, unlike in DataFree: after one such line, the next
    // field is two rows further down.
    ++content_.row;
    content_.column = 0;
    if (source.EndFlag() || source.Interrupted()) return kCellEndOfData;
  }
  row = content_.row;
  column = content_.column++;
  const int kind = ClassifyToken();
  return source.LastFieldCut() ? KindOfCutCell(kind) : kind;
}

bool DataPRN::ReadToken() { return content_.source.ReadToken(false); }

}  // namespace quob::datafiles
