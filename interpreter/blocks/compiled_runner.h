// The compiled-code runner: executes the records of compiled sections from the stack of
// compiled sources.
#pragma once
#include <cstdint>
#include <memory>

#include "interpreter/blocks/compiled_code.h"
#include "interpreter/reader/option_descriptors.h"
#include "interpreter/reader/parameter_reader.h"

namespace quob::interp {

//! A compiled section being run: its position and the temporary level below it.
struct CompiledSource {
  CompiledSection* section = nullptr;
  std::unique_ptr<CompiledSection> owned;  //!< a block section, freed with its source
  std::int64_t pc = 0;                     //!< word index of the next record
  std::int64_t record_start = 0;           //!< word index of the record running now
  int previous_level = 0;                  //!< temporary level at the push
  int level = 0;                           //!< the source's own temporary level
  std::int64_t* previous_frame = nullptr;  //!< the local frame at the push
  int previous_mode = 1;                   //!< interpreter mode at the push
  //! The source's own blocks: instructions run inside a call leave the caller's alone.
  std::unique_ptr<OptionBlock> options = std::make_unique<OptionBlock>();
  std::unique_ptr<ParameterBlock> parameters = std::make_unique<ParameterBlock>(50);
  OptionBlock* previous_options = nullptr;
  ParameterBlock* previous_parameters = nullptr;
};

//! Deepest nesting of compiled sources (procedure and function calls); one more is error 1027.
inline constexpr int kMaxCompiledDepth = 90;

//! Pushes a section as a compiled source: pc at its entry, its names area the local
//! frame, a temporary level of its own, interpreter mode 3. A block section is owned by
//! its source. Error 1027 beyond kMaxCompiledDepth sources (too deep a recursion).
CompiledSource& PushCompiled(CompiledSection* section, std::unique_ptr<CompiledSection> owned = nullptr);
//! Pops the top compiled source; the one below, or the mode before it, resumes.
void PopCompiled();
//! The top compiled source, null when none runs.
CompiledSource* TopCompiled();
//! Compiled sources on the stack.
int CompiledDepth();
//! The compiled source at a depth (0 the bottom), null outside the stack.
CompiledSource* CompiledAt(int depth);
//! Pops every compiled source (the execution reset, an error that ends the run).
void ResetCompiledSources();

//! Runs records of the top compiled source. With return_at_end it returns when that
//! source has been popped; otherwise when the mode leaves 3 or the program pauses.
//! Returns 27 when a type-13 record ends one evaluation, else 0.
int RunCompiledCode(bool return_at_end);

//! The user-interface side of MENU records. Without windows the menu is offered to
//! nobody and every menu is answered 0 (cancelled).
struct MenuHooks {
  void (*begin)(const char* title) = nullptr;  //!< starts a choice menu with the title
  void (*add)(const char* label) = nullptr;    //!< adds a choice
  int (*show)() = nullptr;                     //!< shows it; the choice picked from 1, 0 none
  void (*forget)() = nullptr;                  //!< drops a menu being built (reset)
};
//! The one set of menu hooks.
MenuHooks& GetMenuHooks();
//! Most choices one menu offers; later ones are left out.
inline constexpr int kMaxMenuChoices = 12;

//! Installs the runner of user-function calls on the built-in frame and the starter of
//! finished top-level blocks in the block compiler.
void InstallCompiledFunctionRunner();

//! Prints where in compiled code the error came, and from where each section was called.
void PrintCompiledTrace();

//! Installs the block compiler and the runner in the run loop's steps and the statement
//! step, the runner of user functions, and the handlers of DECLARE, LOCAL, TYPE,
//! DIMENSION, OVERLAY, EXECUTE and DDD (start-up).
void InstallBlockCompiler();

}  // namespace quob::interp
