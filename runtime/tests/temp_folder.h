// A fresh folder under the system's temporary folder for tests that work with files.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/temporary_file.h"

namespace quob::test_files {

//! A fresh folder named from prefix under the system's temporary folder (made by
//! platform::CreateTemporaryFolder, never one that exists), removed with its contents.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix) {
    std::string made;
    if (!platform::CreateTemporaryFolder(prefix.c_str(), made)) throw std::runtime_error("no temporary folder for " + prefix);
    path_ = made;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }  //!< a file in it
  std::string Path() const { return path_.string(); }  //!< the folder, without a closing '/'
  //! Writes a file, making the folders of its name first.
  void Write(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories((path_ / name).parent_path());
    std::ofstream(File(name), std::ios::binary) << bytes;
  }
  //! The contents of a file (empty when it cannot be read).
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }  //!< the file is there

 private:
  std::filesystem::path path_;
};

}  // namespace quob::test_files
