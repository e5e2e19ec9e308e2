// Fuzz target: bytes from outside read as dBase tables.
#include "datafiles/spreadsheets/dbase_reader.h"
#include "fuzz/spreadsheet_fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quob::datafiles::DataDBF reader;
  quob::fuzzing::ReadSpreadsheet(reader, data, size);
  return 0;
}
