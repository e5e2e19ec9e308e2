// The printer without a device: a Letter page at 600 dots an inch with a quarter-inch
// unprintable edge and fixed metrics, recording every text with its page and position.
#pragma once
#include <string>
#include <vector>

#include "framework/printing/printer_device.h"

namespace quob::framework::printing {

//! The headless PrinterDevice. Every character is half the font's height wide.
class PageModelPrinter : public PrinterDevice {
 public:
  static constexpr double kDotsPerInch = 600;
  static constexpr double kEdge = 150;  //!< 0.25 inch

  //! One text drawn: the device page (counted from 1 in the document), where, and its font.
  struct Text {
    int page;
    double x, y;
    std::string text;
    std::string face;
    double points;
  };
  struct Line {
    int page;
    double x0, y0, x1, y1, width;
  };

  bool BeginDocument(const std::string& name, int orientation) override;
  bool EndDocument() override;
  void AbortDocument() override;
  bool StartPage() override;
  bool EndPage() override;
  PageGeometry Geometry() const override;
  void SelectFont(const std::string& face, double points) override;
  std::string FontFace() const override;
  double TextWidth(std::string_view text) const override;
  double LineHeight() const override;
  void DrawText(double x, double y, std::string_view text) override;
  void DrawLine(double x0, double y0, double x1, double y1, double width) override;
  std::string DeviceName() const override { return "Page model"; }
  std::string PortName() const override { return "memory"; }

  //! The texts of one device page, in drawing order.
  std::vector<Text> PageTexts(int page) const;

  std::vector<Text> texts;
  std::vector<Line> lines;
  std::vector<std::string> documents;  //!< the names of the documents begun
  std::vector<int> orientations;       //!< the orientation of each document
  int pages = 0;                       //!< device pages started in the current document
  bool document_open = false;
  bool page_open = false;
  bool aborted = false;
  bool ended = false;
  int user_orientation = kPortrait;    //!< the orientation of the printer's setting
  std::vector<std::string> missing_faces;  //!< faces the page model does not have
  // Failures to script: the nth call (from 1) of each refuses; 0 never.
  int refuse_begin = 0, refuse_page = 0, refuse_end = 0;

 private:
  int orientation_ = kPortrait;
  std::string face_ = "Courier New";
  double points_ = 9;
};

}  // namespace quob::framework::printing
