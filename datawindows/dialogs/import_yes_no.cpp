/*
 * Asks how to treat gaps in imported dates and hands the answer back as a plain number.
 * RunImportYesNo constructs the dialog, whose items OnInit fills; ItemChanged then keeps choice_
 * in step with the radio buttons, and Validate checks and stores the series name. Both results are
 * therefore in members before the dialog closes. The template has to be registered, under the name
 * the constructor passes, before a dialog is run.
 */
#include "datawindows/dialogs/import_yes_no.h"

#include <cstdio>

#include "datawindows/dialogs/description_item.h"
#include "framework/dialogs/dialog_descriptions.h"
#include "framework/dialogs/message_boxes.h"

namespace quob::datawindows {
namespace {

namespace fd = framework::dialogs;
// Item numbers match the places in the template's list below, counted from 1: the radio buttons
// pushed fourth to sixth are 4, 5 and 6. Reordering that list means changing these as well.
constexpr int kMessage = 3, kFirstChoice = 4, kMappingLabel = 7, kMappingName = 8;
constexpr int kItems = 8;

}  // namespace

void RegisterImportYesNoDescription() {
  fd::DialogTemplate layout;
  layout.title = "Date Scheme Choice";
  layout.width = 300;
  layout.height = 170;
  auto& items = layout.items;
  items.push_back(DescriptionItem(fd::kPushButton, 1, fd::kStyleTabStop | fd::kStyleDefault, 180, 150, 50, 14, "OK"));
  items.push_back(DescriptionItem(fd::kPushButton, 2, fd::kStyleTabStop, 240, 150, 50, 14, "Cancel"));
  items.push_back(DescriptionItem(fd::kStaticText, 1003, 0, 8, 6, 284, 72, ""));
  const char* choices[3] = {"With Gaps/Dated", "No Gaps/Undated", "No Gaps/Mapped Dates"};
  for (int i = 0; i < 3; ++i)
    items.push_back(DescriptionItem(fd::kRadioButton, 1004 + i, fd::kStyleTabStop, 14, 84 + 13 * i, 150, 10, choices[i]));
  items.push_back(DescriptionItem(fd::kStaticText, 1007, 0, 30, 128, 60, 10, "Mapping Series"));
  items.push_back(DescriptionItem(fd::kEditBox, 1008, fd::kStyleTabStop | fd::kStyleBorder | fd::kStyleAutoScroll, 94, 126,
                                  100, 12, ""));
  fd::RegisterDialogTemplate("ImportYesNoDialog", layout);
}

ImportYesNo::ImportYesNo(std::string description, std::int64_t missing, MappingSeriesCheck mapping)
    : EDialog(std::string("ImportYesNoDialog"), kItems),
      description_(std::move(description)),
      missing_(missing),
      mapping_(std::move(mapping)) {}

void ImportYesNo::OnInit() {
  char text[1024];
  std::snprintf(text, sizeof text,
                "File date scheme %s leaves %ld missing observations. If you want data *without gaps*, answer "
                "<<No Gaps/Undated>> and treat data as undated or <<No Gaps/Mapped Dates>>If you want to accept data "
                "with gaps, answer <<With Gaps/Dated>>.You can also choose a coarser target frequency and compact the "
                "data.",
                description_.c_str(), static_cast<long>(missing_));
  SetItemText(kMessage, text);
  SetRadioGroup(kFirstChoice, 3, kWithGapsDated);
  // Item 4 + 2 = 6 is the mapped choice, disabled when the target supplied no check function.
  EnableItem(kFirstChoice + kNoGapsMapped, static_cast<bool>(mapping_));
  EnableMapping();
}

void ImportYesNo::EnableMapping() {
  const bool on = mapping_ && choice_ == kNoGapsMapped;
  EnableItem(kMappingLabel, on);
  EnableItem(kMappingName, on);
}

bool ImportYesNo::ItemChanged(int item, int, int) {
  // Radio items 4 to 6 become choices 0 to 2, so item 5 gives kNoGapsUndated.
  if (item >= kFirstChoice && item < kFirstChoice + 3) {
    choice_ = item - kFirstChoice;
    SetRadioGroup(kFirstChoice, 3, choice_);
    EnableMapping();
  }
  return true;
}

bool ImportYesNo::Validate() {
  // The name field counts only for the mapped choice; text left in it doesn't block the other two.
  if (choice_ != kNoGapsMapped) return true;
  std::string name;
  if (GetItemName(kMappingName, name, true) != 0) return false;  // the name's own message
  std::string error;
  if (mapping_ && !mapping_(name, error)) {
    fd::AlertBox(error);
    SetItemFocus(kMappingName);
    return false;
  }
  mapping_name_ = name;
  return true;
}

void ImportYesNo::OnAccept() {}

int RunImportYesNo(const std::string& description, std::int64_t missing, const MappingSeriesCheck& mapping,
                   std::string* mapping_name) {
  ImportYesNo dialog(description, missing, mapping);
  // Cancelling counts as keeping the gaps and leaves mapping_name untouched. Accepting overwrites
  // it, with empty text if Validate stored no name.
  if (dialog.RunModal() != 1) return kWithGapsDated;
  if (mapping_name != nullptr) *mapping_name = dialog.MappingSeries();
  return dialog.Choice();
}

}  // namespace quob::datawindows
