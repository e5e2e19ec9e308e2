// Per-entry evaluation of the matrix options of DLM.
#include "instructions/timeseries/statespace/dlm_option_source.h"

#include <algorithm>
#include <cstdio>

#include "interpreter/machine/eval_stack.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/reader/interpreter_state.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/type_table.h"
#include "runtime/errors/cleanup_handlers.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

constexpr int kErrWrongForm = 603;
// Each evaluation has a temporary level of its own; a small first page keeps the
// per-entry cost down (larger values get pages of their size).
constexpr std::size_t kEvaluationPage = 1024;
// Opcodes of the expression machine that the code copy looks at.
constexpr std::int64_t kRealToArray = 598, kPushInteger = 4, kPushVariable = 6, kPushLocal = 7;

void SetEntry(std::int64_t t) { interp::CurrentEntry() = language::GetInterpreterCells().current_entry = t; }

// Error 603 for the form found at an entry.
void WrongForm(const DlmMatrixSource& s, std::int64_t entry) {
  char label[64], form[40];
  std::snprintf(label, sizeof label, "DLM-%s at time=%ld", s.name, static_cast<long>(entry));
  std::snprintf(form, sizeof form, "%d x %d", static_cast<int>(s.rows), static_cast<int>(s.cols));
  runtime::ReportError(kErrWrongForm, static_cast<long>(s.value.rows), static_cast<long>(s.value.cols), label, form);
}

void OptionContext(void* argument) {
  const char* name = *static_cast<const char* const*>(argument);
  if (name != nullptr) runtime::FormatOutput("Error was evaluating option %s\n", name);
}

}  // namespace

std::vector<std::int64_t> OptionCodeCopy(int k) {
  const interp::OptionRecord& o = interp::CurrentOptions()[k];
  if (o.given == 0 || o.value == 0 || o.type_id == language::kTypeInteger) return {};
  const auto* code = reinterpret_cast<const std::int64_t*>(o.value);
  std::vector<std::int64_t> copy(code, code + code[0]);
  copy[interp::kCodeWordMode] = interp::kModeOrdinary;
  // A real result is taken as a 1 x 1 array as it is: the closing conversion of a REAL
  // into an array object (opcode 598) is dropped, so that such formulas make no array at
  // every entry. Only a final word that cannot be an operand is taken as that opcode.
  const std::int64_t end = copy[interp::kCodeWordEnd];
  if (end - 3 >= interp::kCodeWordFirst && copy[static_cast<std::size_t>(end - 1)] == kRealToArray &&
      copy[static_cast<std::size_t>(end - 2)] != kPushInteger && copy[static_cast<std::size_t>(end - 2)] != kPushLocal &&
      copy[static_cast<std::size_t>(end - 3)] != kPushVariable) {
    copy[static_cast<std::size_t>(end - 1)] = copy[static_cast<std::size_t>(end)];
    copy[interp::kCodeWordEnd] = end - 1;
  }
  return copy;
}

void PushOptionContext(const char* const* name) { runtime::PushCleanupHandler(&OptionContext, const_cast<const char**>(name)); }

void DlmMatrixSource::Evaluate(std::int64_t t) {
  SetEntry(t);
  runtime::PushTemp(kEvaluationPage);
  std::int64_t type = 0;
  interp::EvalExpr(&type, code.data());
  const interp::EvalSlot* slot = interp::ResultSlot();
  DlmValue& v = value;
  v.any_missing = false;
  v.symmetric = false;
  if (type == language::kTypeReal || type == language::kTypeInteger) {
    v.rows = v.cols = 1;
    v.data.assign(1, type == language::kTypeReal ? slot->real : static_cast<double>(slot->integer));
  } else {
    const language::TypeTable& types = language::GetTypeTable();
    const bool array = type != 0 && types.IsValid(type) && types.Category(type) >= language::kCatVector &&
                       types.Category(type) <= language::kCatPacked;
    const auto* m = array ? static_cast<const language::MATRIX*>(slot->address) : nullptr;
    if (m == nullptr) {
      runtime::MemPopTemp();
      runtime::ReportError(615, 0L, 0L);
    }
    if (m->RawData() == nullptr) {
      runtime::MemPopTemp();
      runtime::ReportError(601, m->Name() != nullptr ? m->Name() : name);
    }
    v.rows = m->Rows();
    v.cols = m->Shape() == language::kShapeVector ? 1 : m->Cols();
    v.symmetric = m->Shape() == language::kShapeSymmetric || m->Shape() == language::kShapePacked;
    if (v.symmetric) v.cols = v.rows;
    const auto* d = static_cast<const double*>(m->RawData());
    v.data.assign(d, d + m->ElementCount());
  }
  runtime::MemPopTemp();
  for (const double x : v.data)
    if (!runtime::IsValidValue(x)) v.any_missing = true;
}

std::int64_t DlmMatrixSource::Elements() const {
  switch (kind) {
    case kDlmSymmetric: return rows * (rows + 1) / 2;
    case kDlmVector: return std::max(rows, cols);
    case kDlmScalar: return 1;
    default: return rows * cols;
  }
}

const double* EvaluateOptionMatrix(std::int64_t entry, void* data) {
  auto& s = *static_cast<DlmMatrixSource*>(data);
  if (!s.Given()) return nullptr;
  s.Evaluate(entry);
  const DlmValue& v = s.value;
  const std::int64_t want = s.Elements();
  s.out.resize(static_cast<std::size_t>(std::max<std::int64_t>(want, 1)));
  if (s.kind == kDlmVector) {
    // A row where a column is expected is taken as the vector; fewer elements are an error.
    if (!(v.rows == 1 || v.cols == 1) || static_cast<std::int64_t>(v.data.size()) < want)
      WrongForm(s, entry);
    std::copy_n(v.data.begin(), want, s.out.begin());
  } else if (s.kind == kDlmSymmetric) {
    if (v.rows != s.rows || v.cols != s.rows)
      WrongForm(s, entry);
    if (v.symmetric) {
      std::copy_n(v.data.begin(), want, s.out.begin());
    } else {
      for (std::int64_t i = 0; i < s.rows; ++i)
        for (std::int64_t j = 0; j <= i; ++j)
          s.out[static_cast<std::size_t>(i * (i + 1) / 2 + j)] = v.data[static_cast<std::size_t>(i + j * s.rows)];
    }
  } else {
    // RECTANGULAR; a 1 x n row where n x 1 is expected is taken as the column.
    const bool transposed_vector = v.rows == 1 && s.cols == 1 && v.cols == s.rows;
    if (!((v.rows == s.rows && v.cols == s.cols) || transposed_vector))
      WrongForm(s, entry);
    if (v.symmetric) {
      for (std::int64_t i = 0; i < s.rows; ++i)
        for (std::int64_t j = 0; j < s.rows; ++j)
          s.out[static_cast<std::size_t>(i + j * s.rows)] =
              v.data[static_cast<std::size_t>(std::max(i, j) * (std::max(i, j) + 1) / 2 + std::min(i, j))];
    } else {
      std::copy_n(v.data.begin(), want, s.out.begin());
    }
  }
  if (v.any_missing && !s.keep_missing) {
    if (s.system && s.spoiled != nullptr) *s.spoiled = true;
    return nullptr;
  }
  return s.out.data();
}

bool EvaluateOptionScalar(std::vector<std::int64_t>& code, std::int64_t t, double* value) {
  if (code.empty()) return false;
  SetEntry(t);
  runtime::PushTemp(kEvaluationPage);
  std::int64_t type = 0;
  interp::EvalExpr(&type, code.data());
  const interp::EvalSlot* slot = interp::ResultSlot();
  bool ok = true;
  if (type == language::kTypeReal) *value = slot->real;
  else if (type == language::kTypeInteger) *value = static_cast<double>(slot->integer);
  else ok = false;
  runtime::MemPopTemp();
  return ok;
}

}  // namespace quob::timeseries
