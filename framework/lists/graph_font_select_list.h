// The label types of graphs with their fonts, as a list in a dialog: the preferences
// dialog and the graph wizards show it, and its Change lets the user pick the font of the
// selected label type. The fonts picked are working fonts until the owner applies them.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "framework/lists/dialog_select_list.h"
#include "framework/selection/item_list.h"
#include "graphics/label_fonts.h"

namespace quob::framework::lists {

//! Runs a font chooser from a font code; on OK calls chosen with the new code and answers
//! true, on Cancel answers false. The desktop installs the font dialog; without one
//! nothing can be changed.
using GraphFontChooser = bool (*)(const std::function<void(int)>& chosen, int code);
void SetGraphFontChooser(GraphFontChooser chooser);
GraphFontChooser InstalledGraphFontChooser();

//! The nine label types as rows with keys 0 to 8 (the rows of graphics::kLabelTypes),
//! each with its working font, copied from the current label fonts when it is made.
class GraphFontList : public selection::EList {
 public:
  GraphFontList();
  graphics::FontCode WorkingFont(int row) const { return working_[static_cast<std::size_t>(row)]; }
  void SetWorkingFont(int row, graphics::FontCode code) { working_[static_cast<std::size_t>(row)] = code; }
  //! Whether the row's working font differs from the current font of its label type.
  bool Changed(int row) const;
  //! Makes every working font the current font of its label type.
  void ApplyFonts() const;

 private:
  std::array<graphics::FontCode, graphics::kLabelTypeCount> working_{};
};

//! One selection, Enter and a double-click reported as accepting (mode word 2); a row
//! reads "Header\tArial,24,Bold" in columns of 19 and 32 characters.
class GraphFontSelectList : public DialogSelectList {
 public:
  GraphFontSelectList();
  void GetLineText(std::uint64_t key, char* buffer) override;
  //! The chooser on the first selected row's working font; what the user confirms becomes
  //! that row's working font and the rows are drawn again. False when cancelled, when no
  //! chooser is installed, and (after an alert) when no row is selected.
  bool ChangeFont();
  //! After the list told its dialog of a click: a double click or Enter on a row changes
  //! its font as ChangeFont does, once (the next click is a plain click again).
  bool ChangeFontIfAccepted();
  GraphFontList& Fonts() { return static_cast<GraphFontList&>(Items()); }
  const GraphFontList& Fonts() const { return static_cast<const GraphFontList&>(Items()); }
};

}  // namespace quob::framework::lists
