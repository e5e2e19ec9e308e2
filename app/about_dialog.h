// The About box as a dialog: the description "VelmorAbout" laid out from the box's lines,
// and the dialog that fills its first line on opening.
#pragma once
#include "framework/dialogs/dialog_template.h"
#include "framework/dialogs/edialog.h"

namespace quob::app {

//! The name the About box's description is registered under.
inline constexpr const char* kAboutDescription = "VelmorAbout";

//! The box's layout: 165 by 200 units in Tahoma 10, the logo, the lines, OK at the bottom.
framework::dialogs::DialogTemplate AboutBoxTemplate();
//! Registers the layout under its name (again: the same layout).
void RegisterAboutDescription();

class AboutClass : public framework::dialogs::EDialog {
 public:
  AboutClass() : EDialog(kAboutDescription, 22) {}
  //! The first line: the program's name and version; the second stays empty.
  void OnInit() override;
};

}  // namespace quob::app
