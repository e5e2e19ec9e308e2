// The interpreter state and the top-level option and parameter blocks.
#include "interpreter/reader/interpreter_state.h"

#include "interpreter/reader/parameter_reader.h"

namespace quob::interp {
namespace {

constexpr std::size_t kParameterRoom = 200;

// The holder owns the two blocks, while the state carries plain pointers to them that other code
// may redirect. Members are built before the constructor body runs, so the blocks exist when the
// pointers are set.
struct StateHolder {
  InterpreterState state;
  std::unique_ptr<OptionBlock> options = std::make_unique<OptionBlock>();
  std::unique_ptr<ParameterBlock> parameters = std::make_unique<ParameterBlock>(kParameterRoom);
  StateHolder() {
    state.options = options.get();
    state.parameters = parameters.get();
  }
};

StateHolder& Holder() {
  static StateHolder holder;
  return holder;
}

}  // namespace

InterpreterState& GetInterpreterState() { return Holder().state; }

OptionBlock& TopLevelOptionBlock() { return *Holder().options; }

ParameterBlock& TopLevelParameterBlock() { return *Holder().parameters; }

void ResetInterpreterState() {
  StateHolder& holder = Holder();
  // Assigning destroys the old block, so references and record pointers obtained before a reset
  // become invalid and must be fetched again.
  holder.options = std::make_unique<OptionBlock>();
  holder.parameters = std::make_unique<ParameterBlock>(kParameterRoom);
  InterpreterState& state = holder.state;
  state.options = holder.options.get();
  state.parameters = holder.parameters.get();
  // Only the fields listed here are cleared; quit, end_of_input, echo, procedure_library_pending,
  // ended_on_error and frequency_size keep their values across a reset.
  state.pause_count = 0;
  state.mode = kModeTopLevel;
  state.stop = false;
  state.discard = false;
  state.progress_suppressed = false;
}

}  // namespace quob::interp
