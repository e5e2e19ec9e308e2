// The DLM value class and the saving and reading of its formulas.
#include "instructions/timeseries/statespace/dlm_saved_model.h"

#include <cstring>

#include "language/language_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"

namespace quob::timeseries {
namespace {

// Keeps a model's compiled formulas inside a language value, as pointers to permanent-memory
// copies that the value owns. Construction zeroes its words, so a save can free each slot before
// filling it, and reading refuses a value until a save has set word 1.
constexpr std::int64_t kInitialised = 3;
constexpr int kErrNoMemory = 1504;

void ConstructDlm(void* place, int) {
  std::memset(place, 0, kDlmValueWords * sizeof(std::int64_t));
  static_cast<std::int64_t*>(place)[0] = kInitialised;
}

}  // namespace

void InstallDlmValueHooks() {
  language::ForeignValueHooks& hooks = language::ForeignHooks(language::ForeignValue::kDlm);
  hooks.size = kDlmValueWords * sizeof(std::int64_t);
  hooks.construct = &ConstructDlm;
}

void SaveDlmModel(void* value, const std::array<const std::vector<std::int64_t>*, 15>& formulas) {
  auto* words = static_cast<std::int64_t*>(value);
  for (std::size_t i = 0; i < formulas.size(); ++i) {
    auto*& slot = reinterpret_cast<void*&>(words[2 + i]);
    runtime::MemFreePerm(slot);
    // Cleared right after the free, so that an empty formula leaves no pointer to freed memory
    // behind.
    slot = nullptr;
    const std::vector<std::int64_t>& code = *formulas[i];
    if (code.empty()) continue;
    slot = runtime::MemAllocPermCopy(code.data(), code.size());
    if (slot == nullptr) runtime::ReportError(kErrNoMemory, static_cast<double>(code.size() * sizeof(std::int64_t)));
  }
  words[0] = kInitialised;
  words[1] = 1;
}

bool ReadDlmModel(const void* value, std::array<std::vector<std::int64_t>, 15>& formulas) {
  const auto* words = static_cast<const std::int64_t*>(value);
  if (words == nullptr || words[1] != 1) return false;
  for (std::size_t i = 0; i < formulas.size(); ++i) {
    // The block's own first word gives its length, since the vector's size is not stored apart; a
    // null slot comes back as an empty formula.
    const auto* code = reinterpret_cast<const std::int64_t*>(words[2 + i]);
    if (code == nullptr) formulas[i].clear();
    else formulas[i].assign(code, code + code[0]);
  }
  return true;
}

}  // namespace quob::timeseries
