/*
 * Describes the About box as a dialog template, registers it under kAboutDescription and runs it
 * modally. ShowDataManagerAbout registers the layout on each call before it creates the box, since
 * the box is given only the description's name.
 */
#include "datamanager/data_manager_about.h"

#include "framework/dialogs/description_item.h"
#include "framework/dialogs/dialog_descriptions.h"
#include "framework/dialogs/edialog.h"

namespace quob::datamanager {

namespace fd = framework::dialogs;

namespace {
constexpr int kWidth = 165;
constexpr int kHeight = 84;
constexpr int kOkItem = 1;
constexpr const char* kLines[] = {"QUOBData, Version 11.0", "The data manager of QUOB",
                                  "Copyright Velmor. All rights reserved."};
}  // namespace

void RegisterDataManagerAbout() {
  fd::DialogTemplate layout;
  layout.title = "About QUOBData";
  layout.width = kWidth;
  layout.height = kHeight;
  // Centred in whole units: (165 - 50) / 2 is 57, and the top is at 84 - 22 = 62.
  layout.items.push_back(fd::DescriptionItem(fd::kPushButton, kOkItem, fd::kStyleTabStop | fd::kStyleDefault,
                                             (kWidth - 50) / 2, kHeight - 22, 50, 14, "OK"));
  int y = 14;
  int item = 3;
  for (const char* line : kLines) {
    // The lines are numbered from 1003 and start at 14, 28 and 42, so the last ends at 52, above
    // the button.
    layout.items.push_back(fd::DescriptionItem(fd::kStaticText, 1000 + item++, fd::kStyleCentred, 8, y, kWidth - 16,
                                               10, line));
    y += 14;
  }
  fd::RegisterDialogTemplate(kAboutDescription, layout);
}

void ShowDataManagerAbout() {
  RegisterDataManagerAbout();
  fd::EDialog box(kAboutDescription, kAboutItems);
  box.RunModal();
}

}  // namespace quob::datamanager
