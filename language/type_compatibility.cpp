// Compatibility tests and derived types of the type table.
#include "language/type_table.h"

namespace quob::language {

namespace {

constexpr int kMaxDepth = 64;

bool IsAnyBasic(const TypeTriple& t) {
  return t.category == kCatBasic && (t.element == kBasicAny || t.element == kBasicPol);
}

// a is the type given, b the type wanted. An ANY element and an alternative are accepted on
// either side (a value of unknown element type is checked when it runs); FUNCTION results
// alone keep the direction: a function that may give anything does not stand where one
// that gives an INTEGER is wanted.
bool Compatible(const TypeTable& table, std::int64_t a, std::int64_t b, int depth, bool directed);

bool AlternativeCompatible(const TypeTable& table, std::int64_t a, std::int64_t b, int depth,
                           bool directed) {
  const TypeTriple& ta = table.Triple(a);
  const TypeTriple& tb = table.Triple(b);
  if (tb.category == kCatAlternative)
    return Compatible(table, a, tb.element, depth + 1, directed) ||
           Compatible(table, a, tb.extra, depth + 1, directed);
  if (!directed && ta.category == kCatAlternative)
    return Compatible(table, ta.element, b, depth + 1, directed) ||
           Compatible(table, ta.extra, b, depth + 1, directed);
  return false;
}

bool KindCompatible(const TypeTable& table, std::int64_t a, std::int64_t b, int depth,
                    bool directed) {
  const TypeTriple& ta = table.Triple(a);
  const TypeTriple& tb = table.Triple(b);
  if (ta.category == tb.category && ta.category > kCatBasic && ta.category != kCatFunction &&
      ta.category != kCatAlternative)
    return Compatible(table, ta.element, tb.element, depth + 1, directed);
  return AlternativeCompatible(table, a, b, depth, directed);
}

bool Compatible(const TypeTable& table, std::int64_t a, std::int64_t b, int depth, bool directed) {
  if (depth > kMaxDepth) return false;
  if (a == b || IsAnyBasic(table.Triple(b))) return true;
  if (!directed && IsAnyBasic(table.Triple(a))) return true;
  if (KindCompatible(table, a, b, depth, directed)) return true;
  const TypeTriple& ta = table.Triple(a);
  const TypeTriple& tb = table.Triple(b);
  if (IsArrayCategory(ta.category) && IsArrayCategory(tb.category))
    return Compatible(table, ta.element, tb.element, depth + 1, directed);
  if (ta.category == kCatFunction && tb.category == kCatFunction)
    return Compatible(table, ta.element, tb.element, depth + 1, true);
  return false;  // two LISTs were already judged by their elements above
}

}  // namespace

bool TypeTable::IsCompatible(std::int64_t a, std::int64_t b) const {
  return Compatible(*this, a, b, 0, false);
}

bool TypeTable::IsKindCompatible(std::int64_t a, std::int64_t b) const {
  return KindCompatible(*this, a, b, 0, false);
}

bool TypeTable::IsObjectType(std::int64_t id) const {
  const TypeTriple& t = Triple(id);
  if (t.category >= kCatVector && t.category <= kCatHash) return true;
  if (t.category != kCatBasic) return false;
  switch (t.element) {
    case kTypeEquation:
    case kTypeModel:
    case kTypeParmset:
    case kTypeRegression:
    case kTypeReport: return true;
    default: return false;
  }
}

std::int64_t TypeTable::PointerType(std::int64_t id) {
  const TypeTriple t = Triple(Unwrap(id));
  return Intern(kCatPointer, t.element, 0);
}

std::int64_t TypeTable::ReferenceType(std::int64_t id) {
  const TypeTriple t = Triple(Unwrap(id));
  return Intern(kCatDescriptor, 2, t.element);
}

std::int64_t TypeTable::AddressDescriptor(std::int64_t id) {
  return Category(id) == kCatBasic ? Intern(kCatDescriptor, 2, id) : id;
}

std::int64_t TypeTable::SubstituteAny(std::int64_t id, std::int64_t t) {
  std::int64_t chain[kMaxDepth];  // the container levels from the outside in
  int levels = 0;
  std::int64_t inner = id;
  while (levels < kMaxDepth && Category(inner) >= kCatVector && Category(inner) <= kCatHash) {
    chain[levels++] = inner;
    inner = Triple(inner).element;
  }
  if (!IsAnyBasic(Triple(inner))) return id;
  std::int64_t result = t;
  while (levels > 0) {
    const TypeTriple level = Triple(chain[--levels]);
    result = Intern(level.category, result, level.extra);
  }
  return result;
}

}  // namespace quob::language
