// A zip package built in memory with minizip: members are added whole, deflated.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quob::datafiles {

class ZipBuilder {
 public:
  ZipBuilder();
  ~ZipBuilder();
  ZipBuilder(const ZipBuilder&) = delete;
  ZipBuilder& operator=(const ZipBuilder&) = delete;

  //! Adds a member; false when the library refused it.
  bool Add(const char* name, const std::string& content);
  //! Ends the package; its bytes. False when it could not be finished.
  bool Finish(std::vector<std::uint8_t>& bytes);

  //! The growing bytes the minizip hooks write into.
  struct Stream {
    std::vector<std::uint8_t> bytes;
    std::uint64_t position = 0;
  };

 private:
  Stream stream_;
  void* handle_ = nullptr;
};

}  // namespace quob::datafiles
