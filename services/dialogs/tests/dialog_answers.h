// Shared pieces of the service dialogs' tests: a chooser that answers a given path and a
// temporary folder of the test's own.
#pragma once
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "framework/choosers/file_choosers.h"

namespace quob::services::dialogs::testing {

class FixedChooser : public framework::choosers::ChooserBackend {
 public:
  bool Choose(const framework::choosers::ChooserRequest& request, framework::choosers::ChooserAnswer& answer) override {
    requests.push_back(request);
    if (path.empty()) return false;
    answer.path = path;
    return true;
  }
  std::string path;  //!< empty: the user cancels
  std::vector<framework::choosers::ChooserRequest> requests;
};

//! A folder named after the test with a random number, removed at the end.
class TestFolder {
 public:
  explicit TestFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(std::random_device{}()))) {
    std::filesystem::create_directories(path_);
  }
  ~TestFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace quob::services::dialogs::testing
