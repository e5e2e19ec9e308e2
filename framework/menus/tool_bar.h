// The frame's tool bar as a model: it shows the buttons of the active document's
// description, swaps the whole set when another document becomes active, and sends button
// states to its view only when asked.
#pragma once
#include <string>

#include "framework/menus/tool_button.h"

namespace quob::framework::menus {

//! What the tool bar's view does (a Qt tool bar, or a record in the tests).
class ToolBarView {
 public:
  virtual ~ToolBarView() = default;
  virtual void Clear() = 0;  //!< every button and separator goes
  virtual void AddSeparator() = 0;
  //! A button for the command with the image id's icon and the tool tip of the text id.
  virtual void AddButton(int command, int image, int text, bool enabled) = 0;
  //! The button's image (the normal or alternate id) and enabled state.
  virtual void SetButtonState(int command, int image, bool enabled) = 0;
};

//! The one tool bar of the frame.
class EToolBar {
 public:
  explicit EToolBar(ToolBarView* view = nullptr) : view_(view) {}
  void SetView(ToolBarView* view) { view_ = view; }

  //! Shows the description's buttons; the description already shown changes nothing, none
  //! shows no buttons.
  void SetDocumentButtons(ToolBarDescription* description);
  //! Removes the buttons shown and forgets their description.
  void RemoveDocumentButtons();
  //! Sends the state of every button (mode 2: only of those changed since last sent).
  void ApplyButtonStates(int mode);
  //! Sets bit 0 (enabled) of the first button of the command; false when the command is
  //! absent or the bit already so. Nothing is sent until ApplyButtonStates.
  bool SetButtonEnabled(int command, bool on);
  //! The same for bit 1 (the alternate image).
  bool SetButtonAlternate(int command, bool on);
  const ToolBarDescription* Shown() const { return shown_; }
  int Count() const { return count_; }

 private:
  bool SetBit(int command, std::uint32_t bit, bool on);

  ToolBarView* view_;
  ToolBarDescription* shown_ = nullptr;
  int count_ = 0;
};

//! Installs the frame's tool bar (none: documents show no buttons).
void SetToolBar(EToolBar* bar);
EToolBar* CurrentToolBar();

}  // namespace quob::framework::menus
