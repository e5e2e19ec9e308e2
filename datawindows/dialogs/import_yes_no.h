// "Date Scheme Choice": asked when the dates of an imported file leave gaps, whether the
// data keep their dates with gaps, go undated without gaps, or take mapped dates from a
// mapping series.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "framework/dialogs/edialog.h"

namespace quob::datawindows {

//! Choices of the dialog.
inline constexpr int kWithGapsDated = 0;
inline constexpr int kNoGapsUndated = 1;
inline constexpr int kNoGapsMapped = 2;

//! Whether a target takes a series name as its mapping series (error text when not); empty
//! when the target cannot map dates.
using MappingSeriesCheck = std::function<bool(const std::string& name, std::string& error)>;

//! Registers the description "ImportYesNoDialog".
void RegisterImportYesNoDescription();

class ImportYesNo : public framework::dialogs::EDialog {
 public:
  ImportYesNo(std::string description, std::int64_t missing, MappingSeriesCheck mapping);
  void OnInit() override;
  bool ItemChanged(int item, int message, int code) override;
  bool Validate() override;
  void OnAccept() override;
  bool HelpTopic(int& id, std::string& name) override {
    id = 19570;
    name = "dateschemechoice";
    return true;
  }
  int Choice() const { return choice_; }
  const std::string& MappingSeries() const { return mapping_name_; }

 private:
  void EnableMapping();
  std::string description_;
  std::int64_t missing_;
  MappingSeriesCheck mapping_;
  int choice_ = kWithGapsDated;
  std::string mapping_name_;
};

//! The choice when accepted, kWithGapsDated when cancelled; the mapping series' name goes
//! to mapping_name with choice 2.
int RunImportYesNo(const std::string& description, std::int64_t missing, const MappingSeriesCheck& mapping,
                   std::string* mapping_name = nullptr);

}  // namespace quob::datawindows
