// The reader of Office Open XML workbooks: the package's shared strings, styles and
// relationships, then one worksheet's cells.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "datafiles/spreadsheets/grid_budget.h"
#include "datafiles/spreadsheets/sheet_scanner.h"
#include "datafiles/spreadsheets/zip_package.h"
#include "datafiles/table_reader.h"

class TiXmlDocument;
class TiXmlElement;

namespace quob::datafiles {

class DataXLSX : public ETableRead {
 public:
  DataXLSX();
  ~DataXLSX() override;
  const char* Keyword() const override { return "XLSX"; }
  const char* DisplayName() const override { return "Excel 2007 Spreadsheet"; }
  bool CanSingleSeriesLines() const override { return true; }
  bool LabelsOptional() const override { return true; }
  bool SelectSheet(std::int64_t index) override;
  bool Open() override;
  int NextCell(std::int64_t& row, std::int64_t& column) override;
  void CloseSource() override;

  //! A relationship of the workbook part.
  struct Relationship {
    std::string id;
    std::string target;
  };

  struct CONTENT {
    ZipPackage package;
    std::vector<std::string> shared_strings;
    std::vector<std::pair<std::string, std::string>> number_formats;  //!< id and date form
    std::vector<std::string> xf_forms;    //!< date form of each cell format ("" none)
    bool base1904 = false;
    std::unique_ptr<TiXmlDocument> document;
    std::string sheet_text;               //!< the worksheet part being scanned
    SheetScanner sheet;
    ScannedCell cell;
    bool sheet_ended = true;
    std::int64_t row_number = -1;         //!< of the current row (0-based)
    std::int64_t next_column = 0;         //!< for a cell without a reference
    std::vector<Relationship> relationships;
    std::string prefix;                   //!< namespace prefix of the element names
    GridBudget budget;
  };

  //! The date form of a number format code: "y:m:d", "y:m" or "".
  static std::string DateFormOf(const char* code);

 private:
  void ReadSharedStrings();
  void ReadStyles();
  void ReadRelationships();
  bool ReadWorkbook();
  //! The member parsed into the document; false when missing or not XML.
  bool ParseMember(const char* name, bool exact_case);
  int ReadCell(std::int64_t& row, std::int64_t& column);
  //! The top-level element whose name contains the name; sets the prefix.
  const TiXmlElement* Root(const char* name);
  const TiXmlElement* Child(const TiXmlElement* parent, const char* name) const;
  const TiXmlElement* Next(const TiXmlElement* element, const char* name) const;

  CONTENT content_;
};

}  // namespace quob::datafiles
