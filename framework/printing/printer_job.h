// A print job: one window's document printed through a printer, with its page list and
// its header and footer routines.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quob::framework::printing {

class ApplPrinter;
class EPrinterJob;

inline constexpr std::int64_t kPageRangeMark = -32000;  //!< between the two ends of a range
inline constexpr std::int64_t kPageListEnd = -32001;    //!< the end of the list (or of an open range)

//! Prints header part `part` through the printer; false when there are no more parts.
using HeaderRoutine = std::function<bool(ApplPrinter& printer, EPrinterJob& job, int part)>;
//! Writes footer part `part` into text; false when there are no more parts.
using FooterRoutine = std::function<bool(EPrinterJob& job, int part, std::string& text)>;

//! The job of one print command. A window derives from it with its page routine.
class EPrinterJob {
 public:
  //! Takes the print date and time; makes the job the printer's current job.
  explicit EPrinterJob(ApplPrinter* printer);
  virtual ~EPrinterJob();
  EPrinterJob(const EPrinterJob&) = delete;
  EPrinterJob& operator=(const EPrinterJob&) = delete;

  //! Prints the whole document through the printer; false when printing failed.
  virtual bool PrintPages() = 0;

  //! Whether page n (from 1) is one the user asked for.
  bool PageSelected(std::int64_t n) const;

  ApplPrinter* printer;
  bool selection_available = false;
  bool print_selection = false;
  bool page_numbers_allowed = false;
  int page_number = 0;
  std::vector<std::int64_t> page_list;  //!< empty: every page
  HeaderRoutine header;
  FooterRoutine footer;
  std::string print_date;  //!< "MM/DD/YYYY"
  std::string print_time;  //!< "HH:MM:SS"
};

//! The standard footer: "QUOB for Windows Version 11.10 Printed: DATE at TIME. Page N of
//! document" for part 0, no other parts.
bool StandardFooter(EPrinterJob& job, int part, std::string& text);

}  // namespace quob::framework::printing
