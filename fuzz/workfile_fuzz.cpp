// Fuzz target: bytes from outside read as workfiles.
#include "datafiles/databanks/workfile_reader.h"
#include "fuzz/spreadsheet_fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quob::datafiles::DataWF1 reader;
  quob::fuzzing::ReadSpreadsheet(reader, data, size);
  return 0;
}
