// The GROUP instruction's work on a model: members from equations, formulas
// and other models, and the covariance matrix.
#pragma once
#include <cstdint>

namespace quob::language {

class MODEL;
class MATRIX;

//! One GROUP item: a MODEL, an EQUATION or a FRML (by type id) and its attached value.
struct GroupItem {
  std::int64_t type;  //!< type id (0: absent)
  void* object;
  void* attached;
};

//! Resets the model and appends the items; the covariance becomes cv (none without it).
//! Errors 403 for a missing model or item.
void GroupModel(MODEL* model, const GroupItem* items, std::int64_t n, const MATRIX* cv);

}  // namespace quob::language
