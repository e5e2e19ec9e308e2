// The reserved variables and their setters.
#include "language/reserved_variables.h"

#include <cstring>

#include "language/language_hooks.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/symbol_table.h"
#include "language/type_table.h"
#include "language/variable_factory.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"

namespace quob::language {

// Defines the fixed names that instructions use to publish results, and binds each one to its
// storage when the symbol table is reset. Most names get a permanent variable of the listed type;
// a few are bound to interpreter cells, to a special series or to an integer code instead. The
// setters look a name up in the global table at each call and write through the pointer stored
// there, so the declaration has to run before any of them. Rows are matched by name rather than by
// position.
const ReservedVariable kReservedVariables[kReservedVariableCount] = {
    {"%BETA", kTypeVectorReal},
    {"%BETASYS", kTypeVectorReal},
    {"%CDSTAT", kTypeReal},
    {"%CONVCRIT", kTypeReal},
    {"%CONVERGED", kTypeInteger},
    {"%CMOM", kTypeSymReal},
    {"%COEFF", kTypeRectReal},
    {"CONSTANT", kTypeConstantInteger},
    {"%CVCRIT", kTypeReal},
    {"%DOFORPASS", kTypeInteger},
    {"%DURBIN", kTypeReal},
    {"%EBW", kTypeReal},
    {"%EDF", kTypeReal},
    {"%ERRCODE", kTypeInteger},
    {"%ESALPHA", kTypeReal},
    {"%ESDELTA", kTypeReal},
    {"%ESGAMMA", kTypeReal},
    {"%FEND", kTypeInteger},
    {"%FUNCVAL", kTypeReal},
    {"%FRACT01", kTypeReal},
    {"%FRACT05", kTypeReal},
    {"%FRACT10", kTypeReal},
    {"%FRACT25", kTypeReal},
    {"%FRACT50", kTypeReal},
    {"%FRACT75", kTypeReal},
    {"%FRACT90", kTypeReal},
    {"%FRACT95", kTypeReal},
    {"%FRACT99", kTypeReal},
    {"%FSTAT", kTypeReal},
    {"%FSTART", kTypeInteger},
    {"%FSIGNIF", kTypeReal},
    {"%GARCHV", kTypeConstantInteger},
    {"I", kTypeInteger},
    {"%INTERACTIVE", kTypeInteger},
    {"%ITERS", kTypeInteger},
    {"J", kTypeInteger},
    {"%JBSTAT", kTypeReal},
    {"%JBSIGNIF", kTypeReal},
    {"%JSTAT", kTypeReal},
    {"%JSIGNIF", kTypeReal},
    {"%LOGDET", kTypeReal},
    {"%KAPPA", kTypeReal},
    {"%KURTOSIS", kTypeReal},
    {"%LAGRANGE", kTypeVectorReal},
    {"%LOGL", kTypeReal},
    {"%MAXENT", kTypeInteger},
    {"%MAXIMUM", kTypeReal},
    {"%MEAN", kTypeReal},
    {"%MEANV", kTypeVectorReal},
    {"%MEDIAN", kTypeReal},
    {"%MENUCHOICE", kTypeInteger},
    {"%MENUSTATUS", kTypeInteger},
    {"%MINENT", kTypeInteger},
    {"%MINIMUM", kTypeReal},
    {"%MVGAVGE", kTypeConstantInteger},
    {"%NA", kTypeReal},
    {"%NARMA", kTypeInteger},
    {"%NCMOM", kTypeInteger},
    {"%NCORRECT", kTypeInteger},
    {"%NDF", kTypeInteger},
    {"%NDFQ", kTypeInteger},
    {"%NDFTEST", kTypeInteger},
    {"%NDFINDIV", kTypeReal},
    {"%NDFTIME", kTypeReal},
    {"%NDFJ", kTypeInteger},
    {"%NINSTR", kTypeInteger},
    {"%NMISS", kTypeInteger},
    {"%NOBS", kTypeInteger},
    {"%NREG", kTypeInteger},
    {"%NREGMEAN", kTypeInteger},
    {"%NREGSYSTEM", kTypeInteger},
    {"%NVAR", kTypeInteger},
    {"%NFREE", kTypeInteger},
    {"%NGROUP", kTypeInteger},
    {"%NULL", kTypeConstantVoid},
    {"%PI", kTypeReal},
    {"%PRIOR", kTypeRectReal},
    {"%PRJCDF", kTypeReal},
    {"%PRJDENSITY", kTypeReal},
    {"%PRJFIT", kTypeReal},
    {"%PRJSTDERR", kTypeReal},
    {"%QSTAT", kTypeReal},
    {"%QSIGNIF", kTypeReal},
    {"%RBARSQ", kTypeReal},
    {"%REPORTCOL", kTypeInteger},
    {"%REPORTROW", kTypeInteger},
    {"%REPORTTAGROW", kTypeInteger},
    {"%REPORTTAGCOL", kTypeInteger},
    {"%RESIDS", kTypeSeriesReal},
    {"%RSQUARED", kTypeReal},
    {"%RHO", kTypeReal},
    {"%RSS", kTypeReal},
    {"%SCALETAP", kTypeReal},
    {"%SCALEV", kTypeVectorReal},
    {"%SEESQ", kTypeReal},
    {"%SHAPE", kTypeReal},
    {"%SIGMASQ", kTypeReal},
    {"%SIGMA", kTypeSymReal},
    {"%SIGNIF", kTypeReal},
    {"%SKEWNESS", kTypeReal},
    {"%SSINDIV", kTypeReal},
    {"%SSTIME", kTypeReal},
    {"%SSERROR", kTypeReal},
    {"%STDERRS", kTypeVectorReal},
    {"%SUMLC", kTypeReal},
    {"T", kTypeInteger},
    {"%THEIL", kTypeVectorRectReal},
    {"TO", kTypeConstantInteger},
    {"%TRSQ", kTypeReal},
    {"%TRSQUARED", kTypeReal},
    {"%TSTATS", kTypeVectorReal},
    {"%UZWZU", kTypeReal},
    {"%VARIANCE", kTypeReal},
    {"%VARLAGSUMS", kTypeRectReal},
    {"%VARLC", kTypeReal},
    {"%VECMPI", kTypeRectReal},
    {"%VECMALPHA", kTypeRectReal},
    {"%VINDIV", kTypeReal},
    {"%VRANDOM", kTypeReal},
    {"%VTIME", kTypeReal},
    {"%WMATRIX", kTypeSymReal},
    {"%X", kTypeRectReal},
    {"%XX", kTypeSymReal},
    {"%XXSYS", kTypeSymReal},
    {"%Z", kTypeRectComplex},
};

namespace {

// The value a reserved name is declared with.
SymbolValue InitialValue(const ReservedVariable& row) {
  SymbolValue v;
  // A null object is the value CONSTANT and %NULL keep; the scalar setters test for it before
  // writing.
  v.object = nullptr;
  const char* n = row.name;
  if (std::strcmp(n, "CONSTANT") == 0 || std::strcmp(n, "%NULL") == 0) return v;
  // These three constants carry a series code as their value and have no variable behind them.
  if (std::strcmp(n, "%MVGAVGE") == 0) { v.code = kSeriesMovingAverage; return v; }
  if (std::strcmp(n, "%GARCHV") == 0) { v.code = kSeriesGarchVariance; return v; }
  if (std::strcmp(n, "TO") == 0) { v.code = kSeriesNotGiven; return v; }
  // %RESIDS is bound to the special residuals series, so no new series is created for it.
  if (std::strcmp(n, "%RESIDS") == 0) { v.object = SpecialSeries(kSeriesResiduals); return v; }
  // The symbol points straight at the interpreter's cell. When sample evaluation sets
  // current_entry, a formula that reads T sees the new entry with no copying between them.
  // %DOFORPASS and %ERRCODE are shared in the same way.
  if (std::strcmp(n, "T") == 0) { v.object = &GetInterpreterCells().current_entry; return v; }
  if (std::strcmp(n, "%DOFORPASS") == 0) { v.object = &GetInterpreterCells().dofor_pass; return v; }
  if (std::strcmp(n, "%ERRCODE") == 0) { v.object = &GetInterpreterCells().error_code; return v; }
  // Every remaining name owns a variable of its declared type, made with the permanent owner code
  // so that it does not belong to a temporary level.
  v.object = CreateVariable(row.type, kOwnerPermanent);
  return v;
}

// The entry of a reserved name; "Program Error - %s not Defined" to the error text when absent.
bool FindReserved(const char* name, SymbolEntry* entry) {
  // On success the entry is filled for the caller. On failure the message is reported and false
  // comes back, and the setters then return without storing anything.
  if (GlobalSymbols().Find(name, entry) != nullptr) return true;
  char text[128];
  runtime::FormatString(text, sizeof text, "Program Error - %s not Defined", name);
  ReportErrorText(text);
  return false;
}

MATRIX* ReservedArray(const char* name) {
  SymbolEntry entry;
  if (!FindReserved(name, &entry)) return nullptr;
  // The cast below holds only for array categories. Scalars, series and constants fall outside the
  // span from kCatVector to kCatPacked and yield null, which the array setters treat as nothing to
  // do.
  const std::int64_t category = GetTypeTable().Category(entry.type);
  if (category < kCatVector || category > kCatPacked) return nullptr;
  return static_cast<MATRIX*>(entry.value.object);
}

}  // namespace

InterpreterCells& GetInterpreterCells() {
  // A single instance lives for the whole run, so its address can be stored in symbol entries.
  static InterpreterCells cells;
  return cells;
}

void DeclareReservedVariables() {
  // Resets the values inside the existing object. Its address does not change, so pointers to the
  // cells held elsewhere still reach the live values.
  GetInterpreterCells() = InterpreterCells{};
  for (const ReservedVariable& row : kReservedVariables) DeclareSymbol(row.name, kSymVariable, row.type, InitialValue(row), 3);
}

void SetReservedScalar(const char* name, double value) {
  SymbolEntry entry;
  // The lookup comes first because the entry is filled only when it succeeds. A name declared
  // without an object is skipped here.
  if (!FindReserved(name, &entry) || entry.value.object == nullptr) return;
  if (entry.type == kTypeReal) *static_cast<double*>(entry.value.object) = value;
  // The conversion drops the fraction toward zero, so 2.9 is stored as 2 and -2.9 as -2. The value
  // must fit the 64-bit range.
  if (entry.type == kTypeInteger) *static_cast<std::int64_t*>(entry.value.object) = static_cast<std::int64_t>(value);
}

void SetReservedScalar(const char* name, std::int64_t value) {
  SymbolEntry entry;
  if (!FindReserved(name, &entry) || entry.value.object == nullptr) return;
  // An integer goes in directly and not by way of the double overload, which could not hold each
  // value above 2^53 exactly.
  if (entry.type == kTypeInteger) *static_cast<std::int64_t*>(entry.value.object) = value;
  if (entry.type == kTypeReal) *static_cast<double*>(entry.value.object) = static_cast<double>(value);
}

void SetReservedMatrix(const char* name, std::int64_t rows, std::int64_t cols, double* data) {
  MATRIX* m = ReservedArray(name);
  if (m == nullptr) return;
  // The variable refers to the caller's buffer from here on, so that buffer must stay alive as
  // long as the variable may be read through it.
  MATRIX::Attach(m, rows, cols, data);
  m->SetOutsideData(true);
}

void SetReservedArray(const char* name, std::int64_t rows, std::int64_t cols, const double* data) {
  MATRIX* m = ReservedArray(name);
  if (m == nullptr) return;
  // Dimensioning comes before the count because it settles the storage that receives the copy; the
  // pointer it returns is where the elements go.
  auto* out = static_cast<double*>(MATRIX::Dimension(m, rows, cols));
  // The count depends on the variable's shape as well as on rows and cols, so data must be laid
  // out the way that shape stores its elements. An empty array skips the copy, and data is then
  // not read.
  const std::int64_t n = ElementCountOf(rows, cols, m->Shape());
  if (n > 0) std::memcpy(out, data, static_cast<std::size_t>(n) * sizeof(double));
}

}  // namespace quob::language
