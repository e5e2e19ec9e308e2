// The views the desktop puts over the framework's headless models for the frame's lifetime:
// dialogs, choosers, message boxes, the progress box, the frame's menus and tool bar, and
// the display's screen resolution and text widths. A batch run never makes one.
#pragma once
#include <string>

#include "app/quob_application.h"
#include "framework/painter/paint_surface.h"
#include "framework/metrics/text_metrics.h"
#include "framework/qt/frame_window.h"

namespace quob::app::qt {

//! The tool tips are the string table's texts, cut to this many bytes.
inline constexpr std::size_t kToolTipLimit = 50;

//! The description the text metrics measure a display font by: its pixels at a resolution
//! turned to whole points (rounded), bold as weight 700.
framework::FontDescription DescriptionOfFont(const painter::FontChoice& font, int dots_per_inch);

//! The frame's menus and keys from the program's tables (ApplicationMenu, ApplAccTable),
//! each item showing its key from ApplAccTable.
framework::qt::FrameTables ApplicationFrameTables();

class DesktopViews {
 public:
  //! Installs the views over a frame that outlives this object.
  DesktopViews(QUOBAppl& application, framework::qt::FrameWindow& frame);
  //! Puts the headless dialogs, choosers, question box, progress view and display hooks back.
  ~DesktopViews();
  DesktopViews(const DesktopViews&) = delete;
  DesktopViews& operator=(const DesktopViews&) = delete;

 private:
  void (*kept_alert_)(const char*);
};

}  // namespace quob::app::qt
