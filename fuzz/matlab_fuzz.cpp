// Fuzz target: bytes from outside read as MAT-files.
#include "datafiles/databanks/matlab_reader.h"
#include "fuzz/spreadsheet_fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quob::datafiles::DataMatlab reader;
  quob::fuzzing::ReadSpreadsheet(reader, data, size);
  return 0;
}
