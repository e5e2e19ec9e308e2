// The device a printer object lays its pages out on: a narrow interface with a headless
// page model and a Qt backend over QPrinter. Coordinates are device units from the
// printable area's top-left corner.
#pragma once
#include <string>
#include <string_view>

namespace quob::framework::printing {

//! The page of the open document, as a printer describes it.
struct PageGeometry {
  double dots_per_inch_x = 600;
  double dots_per_inch_y = 600;
  double printable_width = 0;   //!< width of the printable area (device units)
  double printable_height = 0;  //!< height of the printable area
  double offset_x = 0;          //!< unprintable edge at the left of the paper
  double offset_y = 0;          //!< unprintable edge at the top
  double paper_width = 0;       //!< the whole sheet
  double paper_height = 0;
};

inline constexpr int kPortrait = 1;
inline constexpr int kLandscape = 2;

//! One printer with its document, pages, fonts and drawing.
class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  //! Starts a document; orientation 1 portrait, 2 landscape, other: as the user set it.
  //! False when the printer refuses.
  virtual bool BeginDocument(const std::string& name, int orientation) = 0;
  //! Ends the document; false when it could not be finished (a write error included).
  virtual bool EndDocument() = 0;
  //! Abandons the open document: nothing more reaches the printer.
  virtual void AbortDocument() = 0;
  virtual bool StartPage() = 0;
  virtual bool EndPage() = 0;
  //! The page of the open document (or of the printer's setting when none is open).
  virtual PageGeometry Geometry() const = 0;
  //! Selects a font; the face the printer took is FontFace().
  virtual void SelectFont(const std::string& face, double points) = 0;
  virtual std::string FontFace() const = 0;
  virtual double TextWidth(std::string_view text) const = 0;
  //! Height of "Y" in the selected font.
  virtual double LineHeight() const = 0;
  virtual void DrawText(double x, double y, std::string_view text) = 0;
  //! A straight line of the given width.
  virtual void DrawLine(double x0, double y0, double x1, double y1, double width) = 0;
  //! The printer's name and its output port, for the cancel box.
  virtual std::string DeviceName() const = 0;
  virtual std::string PortName() const = 0;
};

}  // namespace quob::framework::printing
