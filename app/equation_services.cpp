// The last regression handed to equations and formulas, and the reading of ASSOCIATE
// coefficients through the data readers.
#include "app/equation_services.h"

#include <algorithm>
#include <memory>

#include "datafiles/format_codes.h"
#include "datafiles/reader_factory.h"
#include "datafiles/table_reader.h"
#include "estimation/least_squares/regression_results.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "language/equation_last_regression.h"
#include "runtime/errors/error_report.h"
#include "runtime/units/required_open.h"
#include "runtime/units/standard_units.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_output.h"

namespace quob::app {
namespace {

constexpr int kTooFewNumbers = 1839;
constexpr int kFormatTableLine = 341;
// The formats a coefficient file may have; CoefficientFormat reports any other.
constexpr int kCoefficientFormats[] = {datafiles::kFormatCSV, datafiles::kFormatTSD, datafiles::kFormatFree,
                                       datafiles::kFormatBinary, datafiles::kFormatFortran};

// Fills the view with pointers into the last regression's own storage, not copies, so it must be
// used before that regression is replaced. False means there is no regression, or that terms are
// counted but an array is missing.
bool LastRegressionView(language::LastRegressionView* view) {
  if (!estimation::LastRegressionExists()) return false;
  const estimation::RegressionResults& r = estimation::LastRegressionRecord();
  view->flags = r.state;
  const estimation::LastRegressionEquation& form = estimation::LastRegressionEquationForm();
  // The equation form wins when it has terms, else the regressor list is used. Count, terms and
  // coefficients test the same condition so that all three describe one source; mixing them would
  // pair coefficients with the wrong terms.
  view->count = form.terms.empty() ? r.regressor_count : static_cast<std::int64_t>(form.terms.size());
  view->terms = form.terms.empty() ? r.Pairs() : form.terms.data();
  view->coefficients = form.terms.empty() ? r.coefficients : form.coefficients.data();
  view->dependent = r.dependent;
  // The residual variance is the RSS over the degrees of freedom.
  const std::int64_t df = const_cast<estimation::RegressionResults&>(r).DegreesOfFreedom();
  // An RSS of 50 with 25 degrees of freedom gives 2. With none left the division is avoided and
  // the stored seesq is used.
  view->variance = df > 0 ? r.rss / static_cast<double>(df) : r.seesq;
  view->sample = {r.sample.start, r.sample.end};
  // With no terms the pointers may be null, as nothing will be read through them.
  return view->count == 0 || (view->terms != nullptr && view->coefficients != nullptr);
}

// FREE, BINARY, or the FORMAT keyword, which must name one of the formats above.
int CoefficientFormat(const interp::CoefficientFileRequest& request) {
  // Free format is tested first, so it wins if both flags are set.
  if (request.free_format) return datafiles::kFormatFree;
  if (request.binary) return datafiles::kFormatBinary;
  const int code = datafiles::FormatCodeFromKeyword(request.format_text, datafiles::kFormatFree);
  // A keyword with a valid code is still reported as unknown when that code is not in the list.
  if (std::find(std::begin(kCoefficientFormats), std::end(kCoefficientFormats), code) == std::end(kCoefficientFormats))
    datafiles::ReportUnknownFormat(request.format_text);
  return code;
}

// The unit named (at most 16 characters, trailing blanks removed), "DATA" when none.
runtime::UNIT* CoefficientUnit(const char* unit_name) {
  // Sixteen characters and the terminating zero.
  char name[17];
  const char* from = unit_name != nullptr && unit_name[0] != '\0' ? unit_name : "DATA";
  std::size_t n = 0;
  while (n < 16 && from[n] != '\0') {
    name[n] = from[n];
    ++n;
  }
  while (n > 0 && name[n - 1] == ' ') --n;
  name[n] = '\0';
  // A name not in the table yet gets a unit, and the alias is resolved last so that the unit
  // returned is the one it stands for.
  return runtime::ResolveUnitAlias(runtime::FindUnit(runtime::GetUnitTable(), name, runtime::kFindOrCreate));
}

// Picks the format, opens the unit, then creates the reader and pulls n numbers through it. The
// caller provides room for n values; on failure part of them may already be written.
bool ReadCoefficientFile(const interp::CoefficientFileRequest& request, double* values, std::int64_t n) {
  const int code = CoefficientFormat(request);
  // Each code allowed above should have a descriptor, so a missing one is reported as a program
  // bug, not as a user error.
  if (datafiles::FindFormatDescriptor(code) == nullptr) runtime::ProgramBug("formats", kFormatTableLine);
  runtime::UNIT* unit = CoefficientUnit(request.unit_name);
  const int binary = datafiles::FormatOpensUnitBinary(code) ? runtime::kModeBinary : 0;
  const int file_type = request.binary ? datafiles::kFormatBinary : datafiles::kFormatFree;
  runtime::OpenUnitOrFail(unit, binary, file_type);
  std::unique_ptr<datafiles::EBaseRead> base(datafiles::CreateDataReader(code));
  // The pointer only borrows the reader, which base owns until the function returns. A null result
  // also covers a reader that was not created.
  auto* reader = dynamic_cast<datafiles::ETableRead*>(base.get());
  if (reader == nullptr) datafiles::ReportFormatNotSupported(code);
  reader->SetUnit(unit);
  // The Fortran reader gets its format text before Reload, which already reads the cells.
  if (code == datafiles::kFormatFortran) reader->SetQuery(request.format_text);
  // The free and binary readers stream from the unit; the others read their cells first.
  if (code == datafiles::kFormatFree || code == datafiles::kFormatBinary) reader->Open();
  else if (!reader->Reload()) return false;
  for (std::int64_t k = 0; k < n; ++k) {
    // An answer of -1 moves on to the next row and tries again for the same coefficient, so the
    // numbers may be spread over rows: five coefficients in rows of three take three from the
    // first row and two from the second.
    int answer = 0;
    while ((answer = reader->NextReal(values[k])) == -1) reader->NextRow();
    // k is the count already read: a file of three numbers asked for five reports 3.
    if (answer == -2) runtime::ReportError(kTooFewNumbers, static_cast<int>(k));
  }
  return true;
}

}  // namespace

// Until this has run, neither hook leads to the functions above, so it must come before equations
// use them.
void InstallEquationServices() {
  language::SetLastRegressionSource(&LastRegressionView);
  interp::SetCoefficientFileReader(&ReadCoefficientFile);
}

}  // namespace quob::app
