// The MAT-file reader: the matrices of Level 5 files (compressed or not) and of Level 4
// files, as a table of cells in one of two layouts.
#pragma once
#include <cstdint>
#include <vector>

#include "datafiles/databanks/ordered_bytes.h"
#include "datafiles/spreadsheets/whole_file.h"
#include "datafiles/table_reader.h"

namespace quob::datafiles {

inline constexpr std::int64_t kMatlabColumnsOfMatrix = 0;  //!< each column of one matrix a series
inline constexpr std::int64_t kMatlabMatrixSeries = 1;     //!< the first column of every matrix

class DataMatlab : public ETableRead {
 public:
  const char* Keyword() const override { return "MATLAB"; }
  const char* DisplayName() const override { return "MATLAB .MAT"; }
  bool CanAcrossPage() const override { return false; }
  bool LabelsOptional() const override { return true; }
  void ClearSheet() override {}
  bool HasSheets() const override { return content_.layout == kMatlabColumnsOfMatrix; }
  bool SelectSheet(std::int64_t n) override;
  void GetDimensions(std::int64_t& rows, std::int64_t& columns) override;
  std::int32_t Orientation() const override { return 0; }
  bool ChooseLayout(std::int64_t n) override;
  bool HasOwnLayouts() const override { return true; }
  bool LayoutText(std::int64_t n, char* text, std::size_t size) const override;
  bool HasLayout(std::int64_t n) const override { return n >= 0 && n < 2; }
  bool Open() override;
  int NextCell(std::int64_t& row, std::int64_t& column) override;
  double CellValue() override { return content_.value; }
  bool ReadCellsAtOnce(CellGrid& grid) override;

  //! A matrix found in the file: where its element lies.
  struct Place {
    std::size_t element = 0;  //!< file offset of the top-level element's tag
    std::size_t inner = 0;    //!< offset of the matrix tag within the inflated element
  };

  struct CONTENT {
    ByteImage file;
    OrderedBytes bytes;                //!< the file, in its byte order
    int level = 5;
    std::int64_t layout = kMatlabColumnsOfMatrix;
    std::vector<Place> places;         //!< one per listed matrix
    std::vector<std::uint8_t> inflated;
    std::size_t inflated_from = 0;     //!< element whose inflated bytes those are (0: none)
    OrderedBytes matrix;               //!< the bytes the current matrix's elements lie in
    std::size_t data = 0;              //!< offset of its first element there
    std::int64_t rows = 0, columns = 0;
    std::int32_t type = 0;             //!< element type of the real part (Level 5 numbering)
    std::size_t width = 0;             //!< bytes per element (0: elements not read)
    char name[64] = {};
    std::int64_t row = 0, column = 0;  //!< row -1: the label cell of the next matrix is due
    std::int64_t index = 0;            //!< of the current matrix
    double value = 0;
  };

 private:
  void ListMatrix(std::size_t element);
  bool ListLevel5();
  bool ListLevel4();
  bool ParseLevel4(std::size_t at, std::size_t& next, bool warn_short);
  void ReportShortMatrix(std::uint64_t held) const;
  bool MakeCurrent(std::int64_t n);
  bool ParseMatrix(const OrderedBytes& source, std::size_t tag, bool warn_short = false);
  bool Inflate(std::size_t element);
  void Refuse();

  CONTENT content_;
};

}  // namespace quob::datafiles
