// The list of "Window Selection": the open windows' titles, several selectable.
#pragma once
#include <string>
#include <vector>

#include "framework/lists/dialog_select_list.h"

namespace quob::projects {

class WindowTitleList : public framework::lists::DialogSelectList {
 public:
  explicit WindowTitleList(const std::vector<std::string>& titles);
  void GetLineText(std::uint64_t key, char* buffer) override;
  //! Lists every title, none selected.
  void Fill();
  //! Whether the title at that place is selected.
  bool Selected(std::size_t index) const;

 private:
  const std::vector<std::string>& titles_;
};

}  // namespace quob::projects
