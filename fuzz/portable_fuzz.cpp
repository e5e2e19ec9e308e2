// Fuzz target: bytes from outside read as the portable text form of a series database.
#include "datafiles/textbanks/portable_reader.h"
#include "fuzz/spreadsheet_fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quob::datafiles::DataPortable reader;
  quob::fuzzing::ReadSpreadsheet(reader, data, size);
  return 0;
}
