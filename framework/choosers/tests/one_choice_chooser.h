// A chooser backend that answers every request with one file and the filter of one code.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "framework/choosers/file_choosers.h"

namespace quob::framework::choosers::testing {

//! Answers path (cancels while it is empty) with the filter whose code is code (the
//! first when none has it), and keeps the title of every request.
class OneChoice : public ChooserBackend {
 public:
  bool Choose(const ChooserRequest& request, ChooserAnswer& answer) override {
    titles.push_back(request.title);
    if (path.empty()) return false;
    answer.path = path;
    answer.filter = 0;
    for (std::size_t i = 0; i < request.filters.filters.size(); ++i)
      if (request.filters.filters[i].code == code) answer.filter = static_cast<int>(i);
    return true;
  }
  std::string path;
  int code = 0;
  std::vector<std::string> titles;
};

}  // namespace quob::framework::choosers::testing
