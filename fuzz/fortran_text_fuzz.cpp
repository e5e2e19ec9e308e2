// Fuzz target: the first line of the input is a Fortran-style format, the rest the text it
// reads.
#include <cstring>
#include <string>

#include "datafiles/textbanks/fortran_reader.h"
#include "fuzz/spreadsheet_fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto* end = static_cast<const std::uint8_t*>(std::memchr(data, '\n', size));
  const std::size_t format_size = end != nullptr ? static_cast<std::size_t>(end - data) : size;
  if (format_size > 255) return 0;  // a format option holds at most 255 characters
  const std::string format(reinterpret_cast<const char*>(data), format_size);
  const std::size_t skip = end != nullptr ? format_size + 1 : size;
  quob::runtime::SetErrorCallback(&quob::fuzzing::QuietErrors);
  quob::datafiles::DataFortran reader;
  try {
    reader.SetQuery(format.c_str());
  } catch (int) {
    quob::runtime::ResetErrorReporting();
    return 0;  // a format that does not compile reads nothing
  }
  quob::fuzzing::ReadSpreadsheet(reader, data + skip, size - skip);
  return 0;
}
