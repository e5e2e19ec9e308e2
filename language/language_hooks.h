// What the data model needs of later layers (interpreter, windows,
// equation/model/report classes), reached through pointers they fill at
// start-up. Every pointer has a headless default.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "language/working_calendar.h"  // PanelPeriods, read from the working calendar

namespace quob::language {

//! Value classes that later subsystems own; until they install their hooks
//! a small stand-in value is made for each.
enum class ForeignValue { kEquation, kModel, kRegression, kDlm, kReport, kMemoryBlock, kFrml, kCount };

struct ForeignValueHooks {
  std::size_t size = 0;                                      //!< bytes of one value (0: stand-in)
  void (*construct)(void* place, int owner) = nullptr;       //!< builds a value in place
  void (*initialize)(void* place) = nullptr;                 //!< InitValue's state for the class
  void (*register_value)(void* value) = nullptr;             //!< equation and model tables
};

struct LanguageHooks {
  //! Output of diagnostics ("Using %s as %s", unused locals, suggestions).
  void (*print)(const char* format, va_list args) = nullptr;
  //! Tells every document window of a change (517 global declared, 516 series changed).
  void (*notify_documents)(int code) = nullptr;
  //! True while a formula is evaluated entry by entry; *entry receives T.
  bool (*formula_entry)(std::int64_t* entry) = nullptr;
  //! Declares the built-in function names in a freshly built global table.
  void (*declare_builtins)() = nullptr;
  ForeignValueHooks foreign[static_cast<int>(ForeignValue::kCount)];
};

//! The one set of hooks of the data model.
LanguageHooks& GetLanguageHooks();
//! Back to the headless defaults (tests).
void ResetLanguageHooks();

// Calls through the hooks, with their defaults.
void LanguagePrint(const char* format, ...);
void NotifyDocuments(int code);
bool FormulaEntry(std::int64_t* entry);
ForeignValueHooks& ForeignHooks(ForeignValue kind);

}  // namespace quob::language

namespace quob::language {
//! Hands a composed text to the current error-text callback.
void ReportErrorText(const char* text);
}  // namespace quob::language
