// ODBC through the driver manager: connect, run the query, bind each column as text, a
// timestamp or a double, count the rows, then run the query again and deliver its cells.
#include "datafiles/textbanks/odbc_reader.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <cstring>

#include "datafiles/shared_text.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/units/standard_units.h"
#include "runtime/units/unit.h"
#include "runtime/text/formatter.h"

namespace quob::datafiles {

namespace {

constexpr int kErrorOdbcFailed = 1849;

enum class Binding { kText, kDate, kNumber };

Binding BindingOf(SQLLEN type) {
  switch (type) {
    case SQL_CHAR: case SQL_VARCHAR: case SQL_LONGVARCHAR:
    case SQL_WCHAR: case SQL_WVARCHAR: case SQL_WLONGVARCHAR:
      return Binding::kText;
    case SQL_DATETIME: case SQL_TIMESTAMP: case SQL_TYPE_DATE: case SQL_TYPE_TIMESTAMP:
      return Binding::kDate;
    // Types not listed are fetched as doubles, leaving the conversion to the driver.
    default:
      return Binding::kNumber;
  }
}

bool Ok(SQLRETURN r) { return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO; }

}  // namespace

// The driver writes straight into value and indicator on each fetch. Once bound, a column must
// keep its address, so the vector gets its full size before the first SQLBindCol and must not grow
// afterwards.
struct DataODBC::Column {
  char name[17] = {};
  Binding binding = Binding::kNumber;
  union {
    char text[256];
    SQL_TIMESTAMP_STRUCT stamp;
    double number;
  } value{};
  SQLLEN indicator = 0;
};

DataODBC::DataODBC() = default;

DataODBC::~DataODBC() {
  // The statement goes first, because it still holds the addresses of the buffers in columns_.
  CloseSource();
  delete columns_;
}

// The message has to be read before CloseSource frees the handle, and CloseSource has to run
// before ReportError, which does not return. When an allocation fails, callers pass the parent
// handle, because that is where ODBC keeps the diagnostics; for the environment there is none,
// hence the null.
void DataODBC::Fail(short handle_type, void* handle) {
  SQLCHAR state[6] = {};
  SQLCHAR message[256] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  if (handle != nullptr &&
      Ok(SQLGetDiagRec(handle_type, handle, 1, state, &native, message, sizeof message - 1, &length))) {
    runtime::FormatOutput("%s\n", reinterpret_cast<const char*>(message));
  }
  CloseSource();
  runtime::ReportError(kErrorOdbcFailed);
  throw 0;  // not reached: the error unwinds
}

bool DataODBC::Open() {
  options.labels_mode = 1;
  options.orientation = kDownPage;
  runtime::UNIT* unit = runtime::FindUnit(runtime::GetUnitTable(), "ODBC", runtime::kFindOrError);
  // "dsn|user|password": missing parts are empty.
  std::string dsn = unit->file_name, user, password;
  // Only the first two bars separate: "d|u|p|q" gives d, u and the password "p|q", and a name
  // without bars is the data source alone.
  if (const std::size_t bar = dsn.find('|'); bar != std::string::npos) {
    user = dsn.substr(bar + 1);
    dsn.erase(bar);
    if (const std::size_t second = user.find('|'); second != std::string::npos) {
      password = user.substr(second + 1);
      user.erase(second);
    }
  }
  if (!Ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment_))) Fail(SQL_HANDLE_ENV, nullptr);
  // ODBC wants the version declared before a connection handle is allocated from the environment.
  if (!Ok(SQLSetEnvAttr(environment_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0))) {
    Fail(SQL_HANDLE_ENV, environment_);
  }
  if (!Ok(SQLAllocHandle(SQL_HANDLE_DBC, environment_, &connection_))) Fail(SQL_HANDLE_ENV, environment_);
  auto text = [](std::string& s) { return reinterpret_cast<SQLCHAR*>(s.data()); };
  if (!Ok(SQLConnect(connection_, text(dsn), SQL_NTS, text(user), SQL_NTS, text(password), SQL_NTS))) {
    Fail(SQL_HANDLE_DBC, connection_);
  }
  // Set only after a successful connect, so that CloseSource does not disconnect a connection that
  // was never made.
  connected_ = true;
  password.assign(password.size(), '\0');
  if (!Ok(SQLAllocHandle(SQL_HANDLE_STMT, connection_, &statement_))) Fail(SQL_HANDLE_DBC, connection_);
  if (!Ok(SQLExecDirect(statement_, text(query_), SQL_NTS))) Fail(SQL_HANDLE_STMT, statement_);
  SQLSMALLINT count = 0;
  if (!Ok(SQLNumResultCols(statement_, &count))) Fail(SQL_HANDLE_STMT, statement_);
  delete columns_;
  columns_ = new std::vector<Column>(static_cast<std::size_t>(count < 0 ? 0 : count));
  for (SQLUSMALLINT i = 1; i <= columns_->size(); ++i) {
    Column& c = (*columns_)[i - 1];
    SQLCHAR name[129] = {};
    SQLSMALLINT name_length = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    if (!Ok(SQLDescribeCol(statement_, i, name, sizeof name, &name_length, &type, &size, &digits, &nullable))) break;
    // Longer column names are cut to 16 characters.
    std::snprintf(c.name, sizeof c.name, "%.16s", reinterpret_cast<const char*>(name));
    SQLLEN described = 0;
    SQLColAttribute(statement_, i, SQL_DESC_TYPE, nullptr, 0, nullptr, &described);
    // The attribute is preferred because it can give the general SQL_DATETIME, which BindingOf
    // knows; if it is still 0, the type from SQLDescribeCol serves.
    c.binding = BindingOf(described != 0 ? described : type);
    SQLRETURN bound;
    if (c.binding == Binding::kText) {
      bound = SQLBindCol(statement_, i, SQL_C_CHAR, c.value.text, sizeof c.value.text, &c.indicator);
    } else if (c.binding == Binding::kDate) {
      bound = SQLBindCol(statement_, i, SQL_C_TYPE_TIMESTAMP, &c.value.stamp, sizeof c.value, &c.indicator);
    } else {
      bound = SQLBindCol(statement_, i, SQL_C_DOUBLE, &c.value.number, sizeof c.value, &c.indicator);
    }
    if (!Ok(bound)) Fail(SQL_HANDLE_STMT, statement_);
  }
  // The first column alone decides whether the data carry their own dates.
  options.dates_in_data = !columns_->empty() && columns_->front().binding == Binding::kDate ? 1 : 0;
  std::int64_t rows = 0;
  // The first run of the query only counts, since the number of rows has to be in the options
  // before cells are delivered. The extra grid row is for the column names.
  for (;;) {
    const SQLRETURN r = SQLFetch(statement_);
    if (r == SQL_NO_DATA) break;
    if (!Ok(r)) Fail(SQL_HANDLE_STMT, statement_);
    ++rows;
  }
  options.value_count = rows;
  options.grid_rows = rows + 1;
  options.grid_columns = static_cast<std::int64_t>(columns_->size());
  // The open cursor must be closed before the statement can run again. The column bindings survive
  // this, so the second run fills the same buffers.
  SQLCloseCursor(statement_);
  if (!Ok(SQLExecDirect(statement_, text(query_), SQL_NTS))) Fail(SQL_HANDLE_STMT, statement_);
  // Row -1 stands for the line of column names, which NextCell delivers before it fetches
  // anything.
  row_ = -1;
  column_ = 0;
  options.current_line = 0;
  return true;
}

// With two columns, the first two calls give the names as row 0. The third call moves row_ from -1
// to 0, fetches, and delivers row 1, column 0. The end is taken from the fetch, not from the count
// made in Open.
int DataODBC::NextCell(std::int64_t& row, std::int64_t& column) {
  if (columns_ == nullptr || columns_->empty()) return kCellEndOfData;
  const auto n = static_cast<std::int64_t>(columns_->size());
  if (column_ == n) {
    ++row_;
    column_ = 0;
  }
  Column& c = (*columns_)[static_cast<std::size_t>(column_)];
  if (row_ < 0) {
    SetSharedText(c.name);
    kind_ = kCellText;
    row = 0;
  } else {
    // One fetch fills the buffers of all bound columns, so it happens only at the first column;
    // the other cells of the row are read from memory.
    if (column_ == 0) {
      const SQLRETURN r = SQLFetch(statement_);
      if (r == SQL_NO_DATA || !Ok(r)) return kCellEndOfData;
    }
    const bool null = c.indicator == SQL_NULL_DATA;
    // Reset for each data cell, so that a null, a text or a date does not leave the previous
    // number behind.
    value_ = runtime::MissingValue();
    if (c.binding == Binding::kText) {
      SetSharedText(null ? "" : c.value.text);
      kind_ = kCellText;
    } else if (c.binding == Binding::kDate) {
      char date[32] = {};
      if (!null) {
        // The time of day is dropped: 9 March 2024, 14:30, becomes "2024/03/09".
        std::snprintf(date, sizeof date, "%04hu/%02hu/%02hu", static_cast<unsigned short>(c.value.stamp.year),
                      c.value.stamp.month, c.value.stamp.day);
      }
      SetSharedText(date);
      kind_ = null ? kCellEmpty : kCellFullDate;
    } else {
      SetSharedText("");
      // The number travels in value_ as a double and the shared text stays empty, so no digits are
      // lost in a conversion to text.
      if (!null) value_ = c.value.number;
      kind_ = null ? kCellEmpty : kCellReal;
    }
    row = row_ + 1;
  }
  column = column_++;
  return kind_;
}

void DataODBC::CloseSource() {
  // Handles are released from child to parent, and the connection is closed before its handle is
  // freed, as ODBC requires. Each one is cleared afterwards, so a second call, such as the
  // destructor's after Fail, does nothing.
  if (statement_ != nullptr) SQLFreeHandle(SQL_HANDLE_STMT, statement_);
  statement_ = nullptr;
  if (connected_) SQLDisconnect(connection_);
  connected_ = false;
  if (connection_ != nullptr) SQLFreeHandle(SQL_HANDLE_DBC, connection_);
  connection_ = nullptr;
  if (environment_ != nullptr) SQLFreeHandle(SQL_HANDLE_ENV, environment_);
  environment_ = nullptr;
}

}  // namespace quob::datafiles
