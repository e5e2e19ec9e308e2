#include "app/about_dialog.h"

#include "app/about_box.h"
#include "framework/dialogs/description_item.h"
#include "framework/dialogs/dialog_descriptions.h"

namespace quob::app {

namespace fd = framework::dialogs;

fd::DialogTemplate AboutBoxTemplate() {
  const AboutBoxDescription& box = AboutBox();
  fd::DialogTemplate layout;
  layout.title = "About QUOB";
  layout.font_face = box.font;
  layout.point_size = box.font_size;
  layout.width = box.width_units;
  layout.height = box.height_units;
  layout.items.push_back(fd::DescriptionItem(fd::kPushButton, box.ok_item, fd::kStyleTabStop | fd::kStyleDefault,
                                             (box.width_units - 50) / 2, box.height_units - 22, 50, 14, "OK"));
  // The logo stands over the lines; the first two lines are centred, the maker's are not.
  layout.items.push_back(fd::DescriptionItem(fd::kStaticText, 1000 + 22, fd::kStyleCentred | fd::kStyleIcon,
                                             (box.width_units - 32) / 2, 10, 32, 32, box.icon));
  int y = 52;
  for (const AboutLine& line : box.lines) {
    layout.items.push_back(fd::DescriptionItem(fd::kStaticText, 1000 + line.item, line.centred ? fd::kStyleCentred : 0u,
                                               8, y, box.width_units - 16, 10, line.text.c_str()));
    y += line.centred ? 12 : 11;
  }
  return layout;
}

void RegisterAboutDescription() { fd::RegisterDialogTemplate(kAboutDescription, AboutBoxTemplate()); }

void AboutClass::OnInit() {
  PrintItem(3, "%s, Version %s", kProgramTitle, kProgramVersion);
  SetItemEmpty(4);
}

}  // namespace quob::app
