// Fuzz target: bytes from outside read as DIF tables.
#include "datafiles/spreadsheets/dif_reader.h"
#include "fuzz/spreadsheet_fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quob::datafiles::DataDIF reader;
  quob::fuzzing::ReadSpreadsheet(reader, data, size);
  return 0;
}
