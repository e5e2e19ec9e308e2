/*
 * Edits the four graph labels and their fonts in one modal dialog. A table row ties each label's
 * caption, font number and text together, and item numbers are computed from the row, so layout,
 * loading and saving share one loop form. OnInit copies the current values in, a Font button
 * changes only the working font, and OnAccept writes texts and fonts back to the process-wide
 * settings. The layout has to be registered before the dialog runs, as RunLabelsDialog does.
 */
#include "datamanager/labels_dialog.h"

#include <string>

#include "framework/dialogs/description_item.h"
#include "framework/dialogs/dialog_descriptions.h"
#include "framework/lists/graph_font_select_list.h"
#include "graphics/builders/graph_headers.h"
#include "graphics/label_fonts.h"

namespace quob::datamanager {

namespace fd = framework::dialogs;

namespace {
constexpr std::size_t kTextLength = 255;
// Per label: its caption, its label font and its text in the process-wide labels.
struct LabelRow {
  const char* caption;
  int font_number;
  // A pointer to member, so one row serves both to read the label in OnInit and to write it in
  // OnAccept.
  std::string graphics::GraphLabelTexts::*text;
};
constexpr LabelRow kRows[4] = {
    {"Header", graphics::kHeaderFont, &graphics::GraphLabelTexts::header},
    {"Subheader", graphics::kSubheaderFont, &graphics::GraphLabelTexts::subheader},
    {"Bottom Label", graphics::kHLabelFont, &graphics::GraphLabelTexts::hlabel},
    {"Left Label", graphics::kVLabelFont, &graphics::GraphLabelTexts::vlabel},
};
// Items of row r: the caption 3 + 3r, the text 4 + 3r, the Font button 5 + 3r.
constexpr int TextItem(int row) { return 4 + 3 * row; }
// Row 3 gives 14, the last item, which matches kLabelsDialogItems: two buttons and four rows of
// three.
constexpr int FontItem(int row) { return 5 + 3 * row; }
}  // namespace

void RegisterLabelsDialog() {
  fd::DialogTemplate layout;
  layout.title = "Labels";
  layout.width = 260;
  layout.height = 112;
  const std::uint32_t edit = fd::kStyleTabStop | fd::kStyleBorder | fd::kStyleAutoScroll;
  layout.items.push_back(fd::DescriptionItem(fd::kPushButton, 1, fd::kStyleTabStop | fd::kStyleDefault, 70, 92, 50, 14, "OK"));
  layout.items.push_back(fd::DescriptionItem(fd::kPushButton, 2, fd::kStyleTabStop, 140, 92, 50, 14, "Cancel"));
  for (int row = 0; row < 4; ++row) {
    // The rows start at 8, 28, 48 and 68, so the last edit box ends at 80, above the buttons at
    // 92.
    const int y = 8 + 20 * row;
    layout.items.push_back(fd::DescriptionItem(fd::kStaticText, 1000 + 3 + 3 * row, 0, 8, y + 2, 50, 10, kRows[row].caption));
    // The template numbers row items with 1000 added, while the dialog's own code uses the bare
    // number: row 0's text is 1004 here and 4 in OnInit.
    layout.items.push_back(fd::DescriptionItem(fd::kEditBox, 1000 + TextItem(row), edit, 60, y, 140, 12, ""));
    layout.items.push_back(fd::DescriptionItem(fd::kPushButton, 1000 + FontItem(row), fd::kStyleTabStop, 206, y - 1, 46, 14, "Font"));
  }
  fd::RegisterDialogTemplate(kLabelsDialog, layout);
}

void LabelsDialogClass::OnInit() {
  const graphics::GraphLabelTexts& labels = graphics::GraphLabelStrings();
  for (int row = 0; row < 4; ++row) {
    SetItemText(TextItem(row), labels.*kRows[row].text);
    fonts_[static_cast<std::size_t>(row)] = graphics::LabelFont(kRows[row].font_number);
  }
}

bool LabelsDialogClass::ItemChanged(int item, int, int) {
  for (int row = 0; row < 4; ++row) {
    if (item != FontItem(row)) continue;
    // Without an installed chooser the button does nothing and the working font stays.
    if (framework::lists::GraphFontChooser chooser = framework::lists::InstalledGraphFontChooser()) {
      graphics::FontCode& font = fonts_[static_cast<std::size_t>(row)];
      // The callback writes straight into fonts_, so it must not be called after the dialog is
      // gone.
      chooser([&font](int chosen) { font = static_cast<graphics::FontCode>(chosen); }, font);
    }
  }
  return true;  // no item ends the dialog but OK and Cancel
}

void LabelsDialogClass::OnAccept() {
  graphics::GraphLabelTexts& labels = graphics::GraphLabelStrings();
  for (int row = 0; row < 4; ++row) {
    // At most kTextLength is asked for from each edit box.
    labels.*kRows[row].text = GetItemString(TextItem(row), kTextLength);
    graphics::SetLabelFont(kRows[row].font_number, fonts_[static_cast<std::size_t>(row)]);
  }
}

void RunLabelsDialog() {
  RegisterLabelsDialog();
  LabelsDialogClass dialog;
  dialog.RunModal();
}

}  // namespace quob::datamanager
