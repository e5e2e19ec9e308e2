// The texts of an option given as a STRING or as a VECTOR of STRING.
#include "instructions/data/string_list_option.h"

#include <cstring>

#include "interpreter/reader/option_values.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "runtime/errors/error_report.h"

namespace quob::datainstr {
namespace {
constexpr int kErrorNullArray = 615;
constexpr int kErrorUndefinedArray = 601;
constexpr int kErrorOperandForm = 607;
}  // namespace

std::vector<std::string> StringListOption(int k, const char* option_name) {
  std::vector<std::string> texts;
  if (!interp::OptionSet(k)) return texts;
  if (const char* text = interp::OptionText(k)) {
    texts.emplace_back(text);
    return texts;
  }
  // Any other value is no text at all: its word is not read as an address.
  const std::int64_t type = interp::OptionValueType(k);
  if (type != language::kTypeString && type != language::kTypeVectorString)
    runtime::ReportError(kErrorOperandForm, option_name, "STRING or VECTOR of STRING");
  if (type == language::kTypeString) return texts;  // a STRING without a text
  const auto* array = static_cast<const language::MATRIX*>(interp::OptionObject(k));
  if (array == nullptr) runtime::ReportError(kErrorNullArray, 0L, 0L);
  if (array->RawData() == nullptr || array->ElementType() != language::kTypeString)
    runtime::ReportError(kErrorUndefinedArray, array->Name());
  // Each element is a text of fixed size, ended by a NUL within it.
  const auto* data = static_cast<const char*>(array->RawData());
  const std::size_t size = static_cast<std::size_t>(array->ElementSize());
  const std::int64_t count = array->ElementCount();
  for (std::int64_t i = 0; i < count; ++i) {
    const char* element = data + static_cast<std::size_t>(i) * size;
    texts.emplace_back(element, strnlen(element, size));
  }
  return texts;
}

}  // namespace quob::datainstr
