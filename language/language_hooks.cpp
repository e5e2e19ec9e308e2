// Hooks of the data model and their headless defaults.
#include "language/language_hooks.h"

#include "runtime/text/formatter.h"

namespace quob::language {

LanguageHooks& GetLanguageHooks() {
  static LanguageHooks hooks;
  return hooks;
}

void ResetLanguageHooks() { GetLanguageHooks() = LanguageHooks{}; }

void LanguagePrint(const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (GetLanguageHooks().print != nullptr)
    GetLanguageHooks().print(format, args);
  else
    runtime::FormatCurrentV(format, args);
  va_end(args);
}

void NotifyDocuments(int code) {
  if (GetLanguageHooks().notify_documents != nullptr) GetLanguageHooks().notify_documents(code);
}

bool FormulaEntry(std::int64_t* entry) {
  return GetLanguageHooks().formula_entry != nullptr && GetLanguageHooks().formula_entry(entry);
}

ForeignValueHooks& ForeignHooks(ForeignValue kind) {
  return GetLanguageHooks().foreign[static_cast<int>(kind)];
}

}  // namespace quob::language

#include "runtime/errors/error_report.h"

namespace quob::language {

void ReportErrorText(const char* text) {
  // The reporter keeps the callback; reading it means swapping it out and back.
  const runtime::ErrorCallback callback = runtime::SetErrorCallback(nullptr);
  runtime::SetErrorCallback(callback);
  if (callback != nullptr) callback(text);
}

}  // namespace quob::language
