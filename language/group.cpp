// GROUP: a model rebuilt from formulas, equations and other models.
#include "language/group.h"

#include "language/equation.h"
#include "language/model.h"
#include "language/predefined_types.h"
#include "runtime/errors/error_report.h"

namespace quob::language {

namespace {

constexpr int kMissingParameter = 403;

// Members of another model: equations shared when the group is temporary or
// the equation permanent, otherwise copied (SetMember does the copy).
void AppendModel(MODEL* model, const MODEL& other) {
  for (std::int64_t m = 0; m < other.count; ++m) {
    const ModelMember& member = other.members[m];
    if (member.formula) model->SetFormulaMember(-1, member.object, member.attached);
    else model->SetMember(-1, member.Equation(), member.attached);
  }
}

}  // namespace

void GroupModel(MODEL* model, const GroupItem* items, std::int64_t n, const MATRIX* cv) {
  if (model == nullptr) runtime::ReportError(kMissingParameter, "GROUP", "model");
  model->Clear();
  for (std::int64_t i = 0; i < n; ++i) {
    const GroupItem& item = items[i];
    if (item.type == 0 || item.object == nullptr) runtime::ReportError(kMissingParameter, "GROUP", "formula/equation/model");
    if (item.type == kTypeModel) AppendModel(model, *static_cast<MODEL*>(item.object));
    else if (item.type == kTypeEquation) model->SetMember(-1, static_cast<EQUATION*>(item.object), item.attached);
    else model->SetFormulaMember(-1, static_cast<LanguageObject*>(item.object), item.attached);
  }
  model->SetCovarianceMatrix(cv);
}

}  // namespace quob::language
