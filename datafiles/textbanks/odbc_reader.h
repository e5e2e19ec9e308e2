// The reader of one SQL query's result set from an ODBC data source (format code 135).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "datafiles/table_reader.h"

namespace quob::datafiles {

//! The result set as a table: the column names in row 0, each fetched row one further row.
//! The data source is the file name of the unit "ODBC": "dsn", "dsn|user" or
//! "dsn|user|password".
class DataODBC : public ETableRead {
 public:
  DataODBC();
  ~DataODBC() override;

  const char* Keyword() const override { return "SQL"; }
  const char* DisplayName() const override { return "ODBC/SQL access"; }
  bool CanAcrossPage() const override { return false; }
  bool CanLimitBlock() const override { return false; }
  //! The SQL text, run as it is given.
  void SetQuery(const char* text) override { query_ = text != nullptr ? text : ""; }
  //! Connects, runs the query, counts its rows and runs it again (error 1849 after the data
  //! source's message on any failure; 1804 without a unit "ODBC").
  bool Open() override;
  int NextCell(std::int64_t& row, std::int64_t& column) override;
  int ClassifyToken() override { return kind_; }
  double CellValue() override { return value_; }
  void CloseSource() override;

  struct Column;

 private:
  //! Prints the diagnostic of the handle at fault, closes and raises error 1849.
  [[noreturn]] void Fail(short handle_type, void* handle);

  std::string query_;
  void* environment_ = nullptr;
  void* connection_ = nullptr;
  void* statement_ = nullptr;
  bool connected_ = false;
  std::vector<Column>* columns_ = nullptr;
  std::int64_t row_ = -1;
  std::int64_t column_ = 0;
  int kind_ = kCellEmpty;
  double value_ = 0;
};

}  // namespace quob::datafiles
