// Fuzz target: bytes from outside read as a series database of one file group. The input
// is cut at its first three bytes 0xFF into the directory, key, index and data files,
// written to a folder of the target's own; a fixed list of names is asked for.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "datafiles/databanks/citibase_reader.h"
#include "datafiles/shared_text.h"
#include "runtime/errors/error_report.h"

namespace {

class NameTarget : public quob::datafiles::EDataTarget {
 public:
  bool RequestedName(std::int64_t n) override {
    static const char* const kNames[] = {"A", "CPI", "GDP", "M", "ZZ"};
    if (n < 0 || n >= 5) return false;
    quob::datafiles::SetSharedText(kNames[n]);
    return true;
  }
  bool WantSeries(quob::datafiles::TransferRecord& r) override { return r.name[0] != '\0'; }
  void StoreValue(std::int64_t, quob::datafiles::TransferRecord&, double value) override { sink += value; }
  double sink = 0;
};

int QuietErrors(const char*) { return 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string folder =
      (std::filesystem::temp_directory_path() / ("citibase_fuzz." + std::to_string(std::random_device{}()))).string();
  std::filesystem::create_directories(folder);
  const char* const kFiles[] = {"citi.dir", "CITI.KEY", "citi.ind", "CITI.DB"};
  std::size_t at = 0;
  for (int f = 0; f < 4; ++f) {
    std::size_t end = at;
    while (end < size && (f == 3 || data[end] != 0xFF)) ++end;
    std::ofstream(folder + "/" + kFiles[f], std::ios::binary)
        .write(reinterpret_cast<const char*>(data + at), static_cast<std::streamsize>(end - at));
    at = end < size ? end + 1 : end;
  }
  quob::runtime::SetErrorCallback(&QuietErrors);
  quob::datafiles::ResetSharedText();
  quob::datafiles::DataCitibase reader;
  reader.SetFolder(folder.c_str());
  NameTarget target;
  try {
    reader.ReadAll(target);
  } catch (int) {
  }
  quob::runtime::ResetErrorReporting();
  return 0;
}
