// The DIF reader.
#include "datafiles/spreadsheets/dif_reader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "datafiles/shared_text.h"
#include "runtime/errors/error_report.h"
#include "runtime/units/unit.h"

namespace quob::datafiles {
namespace {

// Reads a DIF file line by line through the comma-separated text source and hands out its cells
// one at a time. Open checks the header items up to DATA and consumes the first -1 line, which
// leaves the input where ReadToken expects a BOT line. NextCell calls ReadToken, which raises the
// shared row at each BOT, and numbers the cells of a row in the order they come, since the items
// carry no position of their own.
inline constexpr int kErrorUnexpectedItem = 1840;
inline constexpr int kErrorCountNotAllowed = 1502;
inline constexpr std::int32_t kSpreadsheetMask = 102;  // bit 7: the label shift

void CopyField(char* field) { std::snprintf(field, 256, "%s", SharedText().text); }

// The "%d" reading of a number field: its leading integer, 0 when it has none.
long NumberOf(const char* text) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return end != text ? value : 0;
}

}  // namespace

DataDIF::DataDIF() {
  content_.source.comma_separates = true;
  content_.source.tab_delimited = false;
  content_.source.blank_separates = false;
}

void DataDIF::SetUnit(runtime::UNIT* unit) {
  EBaseRead::SetUnit(unit);
  content_.source.SetUnit(unit);
}

bool DataDIF::ReadLine(Line& line) {
  TextDataUnitSource& source = content_.source;
  line.fields = 0;
  line.first[0] = line.second[0] = 0;
  if (source.EndFlag()) return false;
  bool any_input = false;
  while (source.ReadToken(false)) {
    any_input = true;
    if (line.fields == 0) CopyField(line.first);
    else if (line.fields == 1) CopyField(line.second);
    ++line.fields;
  }
  const bool ended = source.EndFlag();
  if (!ended) source.SkipLine(false);
  // A blank line before the end counts as a line with empty fields, and a last line without a line
  // end still counts when it gave a field.
  return any_input || !ended;
}

// The lines VECTORS, then 0,5, then an empty string give topic.first VECTORS and number 5; the
// string is read only to reach the next item.
bool DataDIF::ReadItem(Line& topic, long& number) {
  Line value, text;
  if (!ReadLine(topic) || !ReadLine(value) || !ReadLine(text)) return false;
  number = NumberOf(value.second);
  return true;
}

bool DataDIF::Refuse(int number, const char* expected, const char* found) {
  if (unit_ != nullptr) unit_->Close();
  runtime::ReportError(number, expected, found);
  return false;
}

bool DataDIF::Open() {
  content_.source.SetUnit(unit_);
  content_.source.Rewind();
  options.labels_mode = 2;
  options.dates_in_data = 0;
  options.capability_mask = kSpreadsheetMask;
  Line topic;
  long number = 0;
  // A file cut inside its first item has the word but not the item.
  if (!ReadItem(topic, number)) return Refuse(kErrorUnexpectedItem, "the TABLE item", "the end of the file");
  if (std::strcmp(topic.first, "TABLE") != 0) return Refuse(kErrorUnexpectedItem, "TABLE", topic.first);
  long rows = 0, columns = 0;
  for (;;) {
    // A header that never reaches DATA ends at the end of the input.
    if (!ReadItem(topic, number)) return Refuse(kErrorUnexpectedItem, "DATA", "the end of the file");
    if (std::strcmp(topic.first, "DATA") == 0) break;
    if (std::strcmp(topic.first, "VECTORS") == 0) columns = number;
    else if (std::strcmp(topic.first, "TUPLES") == 0) rows = number;
  }
  // The counts may come in either order and stay 0 when absent, so this also catches a header
  // without them. ReadToken does not use them.
  if (rows <= 0 || columns <= 0) {
    if (unit_ != nullptr) unit_->Close();
    if (rows <= 0) runtime::ReportError(kErrorCountNotAllowed, "TUPLES", rows, "Present and >0");
    else runtime::ReportError(kErrorCountNotAllowed, "VECTORS", columns, "Present and >0");
    return false;
  }
  Line first;
  if (!ReadLine(first) || std::strcmp(first.first, "-1") != 0) return Refuse(kErrorUnexpectedItem, "-1,0 record", first.first);
  PrintVerbose("File is %ld rows by %ld columns\n", rows, columns);
  content_.row = -1;
  content_.column = 0;
  return true;
}

bool DataDIF::ReadToken() {
  Line line;
  if (!ReadLine(line) || std::strcmp(line.first, "EOD") == 0) return false;
  for (;;) {
    while (std::strcmp(line.first, "BOT") == 0) {
      ++content_.row;
      content_.column = 0;
      if (!ReadLine(line)) return false;
    }
    if (std::strcmp(line.first, "1") == 0) {
      Line text;
      if (!ReadLine(text)) return false;
      SetSharedText(text.first);
      return true;
    }
    if (std::strcmp(line.first, "0") == 0) {
      // For 0,12.5 followed by V the text is 12.5; the V line is read so that the next call starts
      // on a new item.
      Line indicator;
      ReadLine(indicator);
      SetSharedText(line.second);
      return true;
    }
    if (std::strcmp(line.first, "-1") != 0) return Refuse(kErrorUnexpectedItem, "-1 or 0 or 1", line.first);
    // After a -1 line comes BOT, which the loop takes as the next row, or EOD, which ends the
    // data.
    if (!ReadLine(line) || std::strcmp(line.first, "EOD") == 0) return false;
  }
}

// Stops just after the next -1 line, the same place Open leaves the input, so the next ReadToken
// meets BOT or EOD.
void DataDIF::NextRecord() {
  Line line;
  while (ReadLine(line) && std::strcmp(line.first, "-1") != 0) {
  }
}

int DataDIF::NextCell(std::int64_t& row, std::int64_t& column) {
  if (!ReadToken()) return kCellEndOfData;
  row = content_.row;
  column = content_.column++;
  return ClassifyToken();
}

}  // namespace quob::datafiles
