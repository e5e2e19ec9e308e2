// Operators on containers: "+" and "-" between a list and a list, a value or
// an array, and "+" of two parameter sets.
#include <cstring>

#include "interpreter/builtins/matrix_bodies.h"
#include "interpreter/builtins/scalar_body_support.h"
#include "interpreter/builtins/value_query_bodies.h"
#include "language/list.h"
#include "language/matrix.h"
#include "language/parmset.h"
#include "runtime/memory/memory_handle.h"
#include "runtime/memory/memory_manager.h"

namespace quob::interp {
namespace {

using namespace mx;
using language::LIST;
using language::PARMSET;

// Carries out the container operators by building a new result from two evaluation slots and
// putting its address in the first one. The keys are tied to their bodies in kRows: the list keys
// share one body that switches on the key, while the parameter-set sum has its own. The last
// function calls the container installer together with those of the sibling query bodies.
enum Key : int {
  kParmsetPlus = 474, kListPlusList = 479, kListPlusValue = 480, kListPlusArray = 481, kListMinusList = 490,
  kListMinusValue = 491, kListMinusArray = 492,
};

// A copy of the list with the second operand's elements appended or removed.
void ListArithmetic(int key) {
  EvalSlot* s = Arguments(2);
  // A null left operand is no error: the result then starts as a newly created list of type real,
  // and the second operand is still applied to it.
  auto* list = static_cast<LIST*>(s[0].address);
  LIST* out = list != nullptr ? list->Clone() : LIST::CreateOfType(language::kTypeReal);
  switch (key) {
    case kListPlusList: out->AppendList(static_cast<const LIST*>(s[1].address)); break;
    case kListMinusList: out->RemoveList(static_cast<const LIST*>(s[1].address)); break;
    case kListPlusArray: out->AppendArray(static_cast<const language::MATRIX*>(s[1].address)); break;
    case kListMinusArray: out->RemoveArray(static_cast<const language::MATRIX*>(s[1].address)); break;
    default: {
      language::ValueRecord value{};
      // The slot's type and raw words travel together, so a value reaches the list without being
      // converted here.
      value.type = s[1].type;
      std::memcpy(value.pair, s[1].words, sizeof value.pair);
      key == kListPlusValue ? out->AppendValue(value) : out->RemoveValue(value);
    }
  }
  // Just the address changes; the slot keeps the type it had for the left operand.
  s[0].address = out;
}

void ParmsetPlus(int) {
  EvalSlot* s = Arguments(2);
  PARMSET* sum = PARMSET::Create(runtime::CurrentTempLevel());
  // Both operands are appended to the new set, left one first, so neither serves as the target.
  sum->Append(static_cast<PARMSET*>(s[0].address));
  sum->Append(static_cast<PARMSET*>(s[1].address));
  s[0].address = sum;
  s[0].type = language::kTypeParmset;
}

constexpr bodies::BodyRow kRows[] = {
    {kParmsetPlus, ParmsetPlus},       {kListPlusList, ListArithmetic},   {kListPlusValue, ListArithmetic},
    {kListPlusArray, ListArithmetic},  {kListMinusList, ListArithmetic},  {kListMinusValue, ListArithmetic},
    {kListMinusArray, ListArithmetic},
};

}  // namespace

void InstallContainerOperatorBodies() { bodies::RegisterRows(kRows); }

void InstallValueQueryBodies() {
  InstallArrayQueryBodies();
  InstallArrayDistributionBodies();
  InstallSeriesAccessBodies();
  InstallPictureLabelBodies();
  InstallContainerOperatorBodies();
}

}  // namespace quob::interp
