// The GROUP instruction: the model parameter, then members with their attached values.
#include <vector>

#include "interpreter/instructions/equation_handler_support.h"
#include "interpreter/instructions/equation_handlers.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/group.h"
#include "language/model.h"
#include "language/predefined_types.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"

namespace quob::interp {
namespace {

constexpr int kMissingParameter = 403;
constexpr int kGroupCv = 0;

constexpr int kTypeMismatch = 122;
constexpr std::int64_t kMemberAlternatives = 423;  // MODEL or EQUATION or FRML[REAL]

// The member's kind as GroupModel reads it: MODEL, EQUATION or a formula; any other
// value is a type mismatch.
std::int64_t MemberType(std::int64_t type) {
  if (type == 0) return 0;
  language::TypeTable& types = language::GetTypeTable();
  const std::int64_t base = types.IsValid(type) ? types.Unwrap(type) : type;
  if (base == language::kTypeModel || base == language::kTypeEquation ||
      (types.IsValid(base) && types.Category(base) == language::kCatFrml))
    return base;
  char given[256] = "", wanted[256] = "";
  if (types.IsValid(base)) types.DisplayName(base, given, sizeof given);
  types.DisplayName(kMemberAlternatives, wanted, sizeof wanted);
  runtime::ReportError(kTypeMismatch, given, wanted);
  return 0;
}

}  // namespace

void InstrGRO() {
  const ParameterBlock& block = CurrentParameters();
  auto* model = static_cast<language::MODEL*>(ParameterObject(1));
  if (model == nullptr) runtime::ReportError(kMissingParameter, "GROUP", "model");
  std::vector<language::GroupItem> items;
  for (std::int64_t k = 2; k <= block.Count(); ++k) {
    const ParameterRecord& r = block.Record(k);
    void* attached = r.target_type != 0 ? reinterpret_cast<void*>(r.target_value[0]) : nullptr;
    items.push_back({MemberType(r.type), r.Object(), attached});
  }
  const auto* cv = OptionArray(kGroupCv);
  language::GroupModel(model, items.data(), static_cast<std::int64_t>(items.size()), cv);
}

}  // namespace quob::interp
