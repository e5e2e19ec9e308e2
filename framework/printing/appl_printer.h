// The printer object: pages, lines, columns, header and footer laid out on a PrinterDevice,
// with the print dialog and the cancel box through a PrintUi.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/printing/print_cell.h"
#include "framework/printing/print_ui.h"
#include "framework/printing/printer_device.h"
#include "framework/printing/printer_job.h"

namespace quob::framework::printing {

inline constexpr double kTabStop1 = 150;  //!< tab stops from the start of an output (device units)
inline constexpr double kTabStop2 = 300;

//! A printer of the run. One job at a time; used on the thread that prints.
class ApplPrinter {
 public:
  ApplPrinter(PrinterDevice* device, PrintUi* ui) : device_(device), ui_(ui) {}
  virtual ~ApplPrinter() = default;

  void SetJob(EPrinterJob* job) { job_ = job; }
  EPrinterJob* Job() const { return job_; }
  PrinterDevice* Device() const { return device_; }
  void SetDevice(PrinterDevice* device) { device_ = device; }
  void SetUi(PrintUi* ui) { ui_ = ui; }
  PrintUi* Ui() const { return ui_; }

  //! The whole sequence for the current job: page setup, dialog and cancel box, the page
  //! routine, the box closed. False (with an alert for a failure, silently for a cancel)
  //! when nothing or not all was printed.
  bool PrintCurrentJob();

  bool PageSetup(bool show);
  bool BeginJob();
  bool RunJob();
  bool EndJob();
  bool OpenDocument(const std::string& name, int orientation);
  //! Ends the document; false when the device refused a start, page or end in it.
  bool CloseDocument();

  void NewPage();
  bool StartPage();
  bool ClosePage();
  bool FinishPage() { return ClosePage(); }
  void NeedLine();
  bool StartLine();
  bool EndLine();
  //! EndLine and mark the next output as a new line.
  void NewLine();
  void PrintHeader();
  void PrintFooter();

  //! Text at the current position, tabs to the stops at 150 and 300 from it (then every 150).
  bool Output(std::string_view text);
  bool PrintCell(std::string_view text, const PrintCellFormat& cell);
  bool PrintField(std::string_view text, int width, char width_char, int justification, int decimals);
  bool PrintRule(char separator, int flags);
  bool DrawLine(double x0, double x1);
  void PrintSmall(std::string_view text);
  void TextAt(double x, double y, std::string_view text);

  double PrintableWidth() const { return geometry_.printable_width - left_margin_ - right_margin_; }
  double PrintableHeight() const { return geometry_.printable_height - top_margin_ - bottom_margin_; }
  double UsableWidth() const { return PrintableWidth(); }
  //! The printable width a document of the orientation (1 portrait, 2 landscape) would have.
  double PageWidthFor(int orientation) const;
  double LineHeight() const;
  double TextWidth(std::string_view text) const;
  double RepeatWidth(int count, char c) const;
  double ColumnWidth(char c, int count) const { return RepeatWidth(count + 1, c); }
  double CellCentre(char c) const;

  //! Font state: SelectPrintFont nests; only the outermost call selects on the device.
  struct FontChoice {
    std::string face;
    double points;
  };
  FontChoice SelectPrintFont();
  void RestorePrintFont(const FontChoice& previous);
  void SetPrintFont(const char* face, double points);
  void ChangePrintFont(const char* face, double points) { SetPrintFont(face, points); }
  const std::string& FontFaceName() const { return face_; }

  // Layout state the windows read and set.
  std::int64_t line_number = 0;
  std::int64_t lines_per_page = 0;
  std::int64_t column_counter = 0;
  double x = 0, y = 0;
  bool page_ended = true;
  bool line_ended = true;
  bool page_setup_done = false;
  bool header_printed = false;
  std::int64_t page_counter = 0;
  bool page_selected = true;
  int section = 0;  //!< 0 body, 1 header, 2 footer
  std::int64_t reserved_lines = 0;
  std::int64_t lines_after_header = 0;
  double right_edge = 0;
  double top_margin() const { return top_margin_; }
  double left_margin() const { return left_margin_; }
  bool Cancelled() const { return cancelled_; }
  bool Failed() const { return failed_; }
  std::vector<PrintCellFormat> columns;  //!< the column table

 private:
  void PendingSteps();
  //! The face asked of the device: "Helvetica" is asked as "Arial".
  static std::string DeviceFace(const std::string& face);
  void ComputeMargins();
  void MarginsOf(const PageGeometry& page, double& left, double& top, double& right, double& bottom) const;
  bool Drawing() const { return page_selected && !cancelled_ && page_open_; }
  void CheckCancel();
  double DotWidth() const;

  PrinterDevice* device_;
  PrintUi* ui_;
  EPrinterJob* job_ = nullptr;
  PageGeometry geometry_;
  double left_margin_ = 0, top_margin_ = 0, right_margin_ = 0, bottom_margin_ = 0;
  double line_height_ = 0;
  double saved_x_ = 0, saved_y_ = 0;
  std::string face_ = "Courier New";
  double points_ = 9;
  int font_nesting_ = 0;
  FontChoice outer_font_;
  bool document_open_ = false;
  bool page_open_ = false;
  bool cancelled_ = false;
  bool failed_ = false;
  bool box_open_ = false;
};

//! The two printers of the run: the base printer (text, the PRINTER unit, tables) and the
//! graph printer. Headless they print on page models until a device is installed.
ApplPrinter& BasePrinter();
ApplPrinter& GraphPrinter();

}  // namespace quob::framework::printing
