// Fuzz target: bytes from outside read as Stata data sets.
#include "datafiles/databanks/stata_reader.h"
#include "fuzz/spreadsheet_fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quob::datafiles::DataDTA reader;
  quob::fuzzing::ReadSpreadsheet(reader, data, size);
  return 0;
}
