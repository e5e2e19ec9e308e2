// The registry of built-in and operator bodies by opcode key, through which the machine
// calls them; the families of bodies fill it at start-up.
#include "interpreter/expression/builtin_table.h"
#include "interpreter/expression/operator_table.h"
#include "runtime/errors/error_report.h"

namespace quob::interp {
namespace {

BuiltinBody bodies[kOpcodeLimit] = {};  // by key; none until a family registers
bool installed = false;

}  // namespace

void RegisterBuiltinBody(int key, BuiltinBody body) {
  if (key < kBuiltinFirstKey || key >= kOpcodeLimit) runtime::ProgramBug(__FILE__, __LINE__);
  bodies[key] = body;
  detail::start_up_body[key] = 0;  // a body registered later replaces the machine's own form
  if (++detail::start_up_generation == 0) detail::start_up_generation = 1;
}

void RegisterBuiltinBodies(int first_key, int last_key, BuiltinBody body) {
  for (int key = first_key; key <= last_key; ++key) RegisterBuiltinBody(key, body);
}

BuiltinBody BuiltinBodyOf(int key) {
  return key >= 0 && key < kOpcodeLimit ? bodies[key] : nullptr;
}

void CallBuiltinBody(int key) {
  if (BuiltinBody body = BuiltinBodyOf(key)) {
    body(key);
    return;
  }
  const BuiltinFunctionRow* row = BuiltinRowOfKey(key);
  const char* name = row ? row->name : OperatorDisplayName(key);
  runtime::ReportError(kBodyMissingError, name, static_cast<long>(key));
}

void ClearBuiltinBodies() {
  for (auto& body : bodies) body = nullptr;
  for (auto& flag : detail::start_up_body) flag = 0;
  if (++detail::start_up_generation == 0) detail::start_up_generation = 1;
  installed = false;
}

bool BuiltinBodiesInstalled() { return installed; }

void MarkBuiltinBodiesInstalled() { installed = true; }

void MarkStartUpBodies() {
  for (int key = 0; key < kOpcodeLimit; ++key) detail::start_up_body[key] = bodies[key] != nullptr ? 1 : 0;
  if (++detail::start_up_generation == 0) detail::start_up_generation = 1;
}

}  // namespace quob::interp
