// Built-ins that describe an array or a hash: completeness, first element,
// dimensions, element count and the keys of a hash; and the graph parameters as a vector.
#include <algorithm>

#include "interpreter/machine/eval_stack.h"
#include "interpreter/builtins/matrix_bodies.h"
#include "interpreter/builtins/scalar_body_support.h"
#include "interpreter/builtins/value_query_bodies.h"
#include "language/hash.h"
#include "language/matrix.h"
#include "runtime/settings/graph_parameter_table.h"
#include "runtime/missing_value.h"

namespace quob::interp {
namespace {

using namespace mx;
using language::MATRIX;

enum Key : int { kGraphParameters = 95, kValidArray = 104, kScalar = 308, kRowCount = 309, kColCount = 310, kSize = 311, kDims = 312, kKeys = 466 };

void ValidArray(int) {
  EvalSlot* s = Arguments(1);
  const auto* a = static_cast<const MATRIX*>(s->address);
  SetRealResult(a != nullptr && a->IsComplete() ? 1.0 : 0.0);
}

// The first element in storage order; a null array or one without data gives NA.
void Scalar(int) {
  EvalSlot* s = Arguments(1);
  if (s->type == 0 || s->address == nullptr) return SetRealResult(runtime::MissingValue());
  OperandView a = ViewOf(*s);
  SetRealResult(a.data != nullptr && StoredCount(a) > 0 ? Cells(a)[0] : runtime::MissingValue());
}

void Dimensions(int key) {
  EvalSlot* s = Arguments(1);
  OperandView a = ViewOf(*s);
  if (key == kRowCount) return SetIntegerResult(a.rows);
  if (key == kColCount) return SetIntegerResult(a.cols);
  if (key == kSize) return SetIntegerResult(language::ElementCountOf(a.rows, a.cols, a.shape));
  MATRIX* dims = NewArrayOfType(language::kTypeVectorInteger, 2, 1);
  auto* d = static_cast<std::int64_t*>(dims->RawData());
  d[0] = a.rows;
  d[1] = a.cols;
  SetArrayResult(dims, language::kTypeVectorInteger);
}

void Keys(int) {
  EvalSlot* s = Arguments(1);
  const auto* h = static_cast<const language::HASH*>(s->address);
  MATRIX* keys = h != nullptr ? h->Keys(nullptr) : NewArrayOfType(language::kTypeVectorString, 0, 1);
  SetArrayResult(keys, language::kTypeVectorString);
}

// A new 16-element INTEGER vector copied from the current graph parameters.
void GraphParameterVector(int) {
  EvalStackPush();  // no arguments: the result takes a new slot
  MATRIX* v = NewArrayOfType(language::kTypeVectorInteger, runtime::kGraphParameterCount, 1);
  const runtime::GraphParameters& table = runtime::GraphParameterTable();
  std::copy(table.begin(), table.end(), static_cast<std::int64_t*>(v->RawData()));
  SetArrayResult(v, language::kTypeVectorInteger);
}

constexpr bodies::BodyRow kRows[] = {
    {kGraphParameters, GraphParameterVector}, {kValidArray, ValidArray}, {kScalar, Scalar}, {kRowCount, Dimensions}, {kColCount, Dimensions},
    {kSize, Dimensions},       {kDims, Dimensions}, {kKeys, Keys},
};

}  // namespace

void InstallArrayQueryBodies() { bodies::RegisterRows(kRows); }

}  // namespace quob::interp
