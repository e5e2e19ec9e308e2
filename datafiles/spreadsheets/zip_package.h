// A zip package held in memory, read with minizip: members are found by name and read
// whole, no larger than the archive can hold.
#pragma once
#include <string>
#include <vector>

#include "datafiles/spreadsheets/whole_file.h"
#include "runtime/inflation_budget.h"

namespace quob::datafiles {

class ZipPackage {
 public:
  ZipPackage() = default;
  ~ZipPackage();
  ZipPackage(const ZipPackage&) = delete;
  ZipPackage& operator=(const ZipPackage&) = delete;

  //! Opens the bytes as a package (they are kept); false when they are none.
  bool Open(std::vector<std::uint8_t> bytes);
  void Close();
  bool IsOpen() const { return handle_ != nullptr; }
  //! The member's bytes, NUL-terminated; false when it is missing, damaged or larger than
  //! its compressed size allows. exact_case false compares names without regard to case.
  bool Read(const char* name, bool exact_case, std::string& content);
  //! Whether a member of that exact name exists.
  bool Has(const char* name);

  //! The stream state the minizip hooks work on.
  struct Stream {
    const std::uint8_t* data = nullptr;
    std::uint64_t size = 0;
    std::uint64_t position = 0;
  };

 private:
  std::vector<std::uint8_t> bytes_;
  runtime::InflationBudget budget_{0};  //!< what the entries still to be read may inflate to
  Stream stream_;
  void* handle_ = nullptr;
};

}  // namespace quob::datafiles
