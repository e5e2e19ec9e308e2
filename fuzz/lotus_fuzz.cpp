// Fuzz target: bytes from outside read as Lotus worksheets.
#include "datafiles/spreadsheets/lotus_reader.h"
#include "fuzz/spreadsheet_fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quob::datafiles::DataWKS reader;
  quob::fuzzing::ReadSpreadsheet(reader, data, size);
  return 0;
}
