// Fuzz target: bytes from outside read as Excel record files, plain or in a compound document.
#include "datafiles/spreadsheets/biff_reader.h"
#include "fuzz/spreadsheet_fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quob::datafiles::DataBIFF reader;
  quob::fuzzing::ReadSpreadsheet(reader, data, size);
  return 0;
}
