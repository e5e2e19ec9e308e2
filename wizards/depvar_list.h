// The ordered list of series of a wizard field: its names for a line, and the remembered
// variable list the list wizards share for the run of the program.
#pragma once
#include "wizards/wizard_dialog.h"
#include "wizards/wizard_text.h"

namespace quob::wizards {

struct DepvarList {
  //! Appends each series' name, in order ("%GARCHV" and "%MVGAVGE" for those two).
  static void AddNames(const SeriesList& list, TextList& names);
  //! The remembered variable list := the series numbers of the list, in order.
  static void SaveRemembered(const SeriesList& list);
  //! Appends the remembered series still live and not yet in the list; answers whether the
  //! remembered list held any entry.
  static bool LoadRemembered(SeriesList& list);
};

}  // namespace quob::wizards
