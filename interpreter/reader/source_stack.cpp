// Unit sources, the source stack, the error context and the SOURCE instruction.
#include "interpreter/reader/source_stack.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "interpreter/reader/instruction_lookup.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "interpreter/reader/run_loop.h"
#include "language/predefined_types.h"
#include "runtime/errors/error_report.h"
#include "runtime/file_utils.h"
#include "runtime/text/formatter.h"
#include "runtime/settings/settings_table.h"
#include "runtime/units/standard_units.h"
#include "runtime/units/unit_output.h"

namespace quob::interp {
namespace {

// Only the text is upper-cased, so word must be given in capitals. n may be shorter than the word,
// which lets CharacterHook test a line that is still arriving; a text that ends early does not
// match.
bool StartsWithoutCase(const std::string& text, std::size_t at, const char* word, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (at + i >= text.size()) return false;
    if (std::toupper(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
  }
  return true;
}

}  // namespace

// Works on lines whose first word starts with OPEN and that contain ODBC anywhere, in either case;
// other lines come back unchanged. In each quoted text, what follows the second bar becomes three
// stars: "ODBC|sales|abc" has bars at 4 and 10, so 11 characters are kept and the result is
// "ODBC|sales|***".
std::string MaskDataSourcePassword(const std::string& line) {
  const std::size_t lead = line.find_first_not_of(" \t");
  if (lead == std::string::npos || !StartsWithoutCase(line, lead, "OPEN", 4)) return line;
  bool odbc = false;
  for (std::size_t i = lead; i < line.size() && !odbc; ++i) odbc = StartsWithoutCase(line, i, "ODBC", 4);
  if (!odbc) return line;
  std::string out;
  for (std::size_t i = 0; i < line.size();) {
    const char c = line[i];
    if (c != '"' && c != '\'') {
      out += line[i++];
      continue;
    }
    const std::size_t end = line.find(c, i + 1);
    const std::string text = line.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
    const std::size_t first = text.find('|');
    const std::size_t second = first == std::string::npos ? first : text.find('|', first + 1);
    out += c;
    out += second == std::string::npos ? text : text.substr(0, second + 1) + "***";
    // An unclosed quote has taken the rest of the line as its text, so the copy ends here and no
    // closing quote is added.
    if (end == std::string::npos) break;
    out += c;
    i = end + 1;
  }
  return out;
}

namespace {

constexpr int kErrSourcesTooDeep = 4100;
constexpr int kErrSourceNotOpened = 4101;
constexpr std::int64_t kMaxSourceDepth = 64;  // sources on the stack when SOURCE opens another

constexpr int kNoSuchUnit = 1804;
constexpr int kDefaultPathKind = 1;
constexpr int kProjectKind = 6;
constexpr int kSourceInstruction = 69;
constexpr std::int64_t kReferenceKind = 3;

// True when an option's value is the address of an INTEGER variable (a reference).
bool ReceivesInteger(const std::int64_t* descriptor) {
  const std::int64_t type = descriptor[kOptionTypeSlot];
  return DescriptorKind(type) == kReferenceKind && DescriptorBase(type) == language::kTypeInteger;
}

// Device kinds whose sources read a file: file, URL, window, project item.
bool KindReadsFile(int kind) {
  return kind == runtime::kDeviceFile || kind == runtime::kDeviceURL || kind == runtime::kDeviceWindow ||
         kind == runtime::kDeviceProject;
}

// "SOURCE(n)" with the current depth of the stack.
void SourceUnitName(char* buffer, std::size_t size) {
  // The depth is taken before the push, so with one source on the stack the next file is read
  // through SOURCE(1).
  runtime::FormatString(buffer, size, "SOURCE(%ld)", static_cast<long>(GetSourceStack().Depth()));
}

// The search location of a file named by a program: the nearest file-reading source's
// folder, else the default path.
runtime::UnitFileSpec SourceFolder() {
  runtime::UnitFileSpec file_location;
  EUnitSource* current = GetSourceStack().Current();
  if (current != nullptr && current->NearestFileSpec(&file_location)) return file_location;
  // Cleared again because a search that fails may already have written to it, as
  // EUnitSource::FileSpec does for a name without a slash.
  file_location = runtime::UnitFileSpec{};
  file_location.kind = kDefaultPathKind;
  std::snprintf(file_location.folder, sizeof file_location.folder, "%s", runtime::Settings().path);
  return file_location;
}

// Opens a program file relative to the folder, then the default path (for a project
// folder), then as written. Null when it cannot be opened.
runtime::UNIT* OpenProgramFile(const char* file_name) {
  char unit_name[runtime::kUnitNameLength + 1];
  SourceUnitName(unit_name, sizeof unit_name);
  const runtime::UnitFileSpec file_location = SourceFolder();
  runtime::UNIT* unit = OpenUnitForSource(unit_name, file_name, file_location);
  // Only a project folder gets further tries; for other locations the first failure is final. The
  // tries share one unit name, which works because OpenNamedUnit detaches the unit each time.
  if (unit == nullptr && file_location.kind == kProjectKind) {
    runtime::UnitFileSpec fallback;
    fallback.kind = kDefaultPathKind;
    std::snprintf(fallback.folder, sizeof fallback.folder, "%s", runtime::Settings().path);
    unit = OpenUnitForSource(unit_name, file_name, fallback);
    if (unit == nullptr) unit = OpenUnitForSource(unit_name, file_name, runtime::UnitFileSpec{});
  }
  return unit;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// ESource

bool ESource::NearestFileSpec(runtime::UnitFileSpec* file_location) const {
  // Walks from this source down the stack. A source that reads a file but cannot name its folder
  // is passed over, not taken as a failure.
  for (const ESource* s = this; s != nullptr; s = s->below)
    if (s->ReadsFile() && s->FileSpec(file_location)) return true;
  return false;
}

// ---------------------------------------------------------------------------------------
// EUnitSource

EUnitSource::EUnitSource(runtime::UNIT* unit, int flags) : runtime::UnitSource(unit), flags_(flags) {}

EUnitSource::~EUnitSource() {
  if (Unit() != nullptr) Unit()->CloseDevice();
}

bool EUnitSource::EndsStatement(int c) { return c == ';' || c == runtime::kStartMarker; }

int EUnitSource::Translate(int c) { return EndsStatement(c) ? '\n' : c; }

// The source may read through an alias such as INPUT, so the kind is asked of the unit at the end
// of the alias.
int EUnitSource::Kind() const { return runtime::ResolveUnitAlias(Unit())->device->Kind(); }

bool EUnitSource::ReadsFile() const { return KindReadsFile(Kind()); }

// The device's own answer comes first; otherwise the folder is cut from the unit's file name. On
// false the result may already be overwritten, so a caller must not use it.
bool EUnitSource::FileSpec(runtime::UnitFileSpec* file_location) const {
  runtime::UNIT* unit = runtime::ResolveUnitAlias(Unit());
  if (unit->device->GetFileSpec(file_location)) return true;
  if (unit->file_name[0] == '\0') return false;
  // A file opened by name alone: its own folder.
  *file_location = runtime::UnitFileSpec{};
  file_location->kind = runtime::kDeviceFile;
  std::snprintf(file_location->folder, sizeof file_location->folder, "%s", unit->file_name);
  char* slash = std::strrchr(file_location->folder, '/');
  if (slash == nullptr) return false;
  // Cuts just behind the last slash and keeps it: "/data/app/run.src" leaves "/data/app/".
  slash[1] = '\0';
  return true;
}

// Called by Pop on the source that is uncovered. INPUT is bound to it again without saving the
// target anew, and the options and parameters recorded at its push become current.
void EUnitSource::Activate() {
  InterpreterState& state = GetInterpreterState();
  GetSourceStack().BindInput(this, false);
  state.options = options;
  state.parameters = parameters;
  // A block whose compilation read a procedure file goes on compiling.
  const BlockCompilerSteps& steps = GetBlockCompilerSteps();
  state.mode = steps.compiling != nullptr && steps.compiling() ? kModeCompiling : kModeTopLevel;
}

// Goes back to the unit source that was current before the push, which need not be the stack
// neighbour below. If the uncovered source binds no input of its own, this binding stays.
void EUnitSource::Deactivate() {
  if (previous_current != nullptr) GetSourceStack().BindInput(previous_current, false);
}

// Files pushed by InstrSOU and OpenProcedureFile carry both flags, so they do not count as the top
// level and PopToTop goes through them.
bool EUnitSource::IsTopLevel() const { return (flags_ & kSourceTopLevel) && !(flags_ & kSourceNested); }

bool EUnitSource::Echoing() const {
  return GetInterpreterState().echo && (flags_ & kSourceEcho) && !(Unit()->mode & runtime::kModeNoEcho);
}

// Only a source that is not nested reports a real end of input. A nested one pops itself and
// answers kNoInputNow, which AtStatementEnd also takes as the end of a statement.
int EUnitSource::EndOfInput() {
  if (!(flags_ & kSourceNested)) return runtime::kEndOfInput;
  SourceStack& stack = GetSourceStack();
  if (stack.Top() != this) return runtime::kNoInputNow;  // already popped
  // A fixed unit (the keyboard) stays open for the next time it is used.
  if (Unit()->device->Closable()) Unit()->Close();
  // Set before Pop, because Pop activates the source below, and that may choose the compiling mode
  // instead.
  GetInterpreterState().mode = kModeTopLevel;
  stack.Pop();
  return runtime::kNoInputNow;
}

void EUnitSource::CharacterHook(int c, bool was_at_line_start) {
  if (was_at_line_start) ++line_count_;
  if (c == runtime::kEndOfInput || c == runtime::kNoInputNow || c == runtime::kStartMarker) {
    // A line without a newline at its end may still be held back in echo_line_; it is written out
    // here.
    if (c == runtime::kEndOfInput) FlushEcho();
    return;
  }
  if (Echoing()) {
    if (c == '\n') {
      FlushEcho();
      runtime::PutOutputChar(c);
      return;
    }
    // echo_state_ is 0 while the start of the line is undecided, 1 when characters go straight
    // out, and 2 when an OPEN line is held until its end so that it can be masked as a whole.
    if (echo_state_ == 1) {
      runtime::PutOutputChar(c);
      return;
    }
    echo_line_ += static_cast<char>(c);
    if (echo_state_ == 0) {
      const std::size_t lead = echo_line_.find_first_not_of(" \t");
      if (lead == std::string::npos) return;
      const std::size_t n = std::min<std::size_t>(echo_line_.size() - lead, 4);
      // Compares as many characters as have arrived, up to four. "OP" still fits and stays held;
      // with "OPT" the third character differs, so all three are written and the rest of the line
      // follows directly. A full "OPEN" moves to state 2.
      if (!StartsWithoutCase(echo_line_, lead, "OPEN", n)) {
        for (char ch : echo_line_) runtime::PutOutputChar(ch);
        echo_line_.clear();
        echo_state_ = 1;
      } else if (n == 4) {
        echo_state_ = 2;
      }
    }
    return;
  }
  // Reached only without echo, so the ring holds just the text the user has not seen.
  // ring_position_ is the next slot to write; once the ring is full, the oldest character is
  // overwritten.
  ring_[ring_position_] = static_cast<char>(c);
  ring_position_ = (ring_position_ + 1) % kErrorRingSize;
  ring_filled_ = std::min(ring_filled_ + 1, kErrorRingSize);
}

// For a line in state 1 the held text is already empty, so this only resets the state for the next
// line.
void EUnitSource::FlushEcho() {
  for (char ch : MaskDataSourcePassword(echo_line_)) runtime::PutOutputChar(ch);
  echo_line_.clear();
  echo_state_ = 0;
}

// Rebuilds the latest line from the ring by walking back from the newest character. Newlines met
// before any text are skipped, so an error raised just after a line end still shows that line; the
// next newline stops the walk.
void EUnitSource::ErrorContext(char* buffer, std::size_t size) const {
  char reversed[kErrorRingSize];
  int taken = 0;
  for (int i = 1; i <= ring_filled_; ++i) {
    // Adding the ring size keeps the index from going negative: with ring_position_ 0 and i 1 it
    // gives the last slot.
    const char c = ring_[(ring_position_ - i + kErrorRingSize) % kErrorRingSize];
    if (c == '\n') {
      if (taken > 0) break;
      continue;
    }
    reversed[taken++] = c;
  }
  std::size_t n = 0;
  std::string line;
  for (int i = taken - 1; i >= 0; --i) line += reversed[i];
  line = MaskDataSourcePassword(line);
  // Stops one short of size to leave room for the terminating null; a longer line loses its end.
  for (std::size_t i = 0; i < line.size() && n + 1 < size; ++i) buffer[n++] = line[i];
  if (size > 0) buffer[n] = '\0';
}

// ---------------------------------------------------------------------------------------
// SourceStack

EUnitSource* SourceStack::PushUnit(runtime::UNIT* unit, int flags) {
  InterpreterState& state = GetInterpreterState();
  auto* source = new EUnitSource(unit, flags);
  source->options = state.options;
  source->parameters = state.parameters;
  source->below = top_;
  if (top_ != nullptr) top_->above = source;
  // Must be recorded before BindInput, which replaces current_. Deactivate needs the old value to
  // give the input back.
  source->previous_current = current_;
  top_ = source;
  ++depth_;
  BindInput(source, true);
  state.mode = kModeTopLevel;
  return source;
}

// The bottom source is never removed; popping it ends the program through QuitProgram instead. The
// old source is deactivated before the one below is activated, so the binding made by the
// uncovered source is the one that lasts.
void SourceStack::Pop() {
  if (top_ == nullptr || top_->below == nullptr) {
    QuitProgram();
    return;
  }
  ESource* old = top_;
  old->Deactivate();
  top_ = old->below;
  top_->above = nullptr;
  --depth_;
  top_->Activate();
  // Kept rather than deleted, because Pop may have been called from the source's own EndOfInput,
  // which still has to return.
  popped_.push_back(old);
}

void SourceStack::PopToTop() {
  while (top_ != nullptr && !top_->IsTopLevel()) {
    // Pop would leave a bottom source in place, so without this exit the loop would never end.
    if (top_->below == nullptr) {
      QuitProgram();
      return;
    }
    Pop();
  }
}

// Must not run while a method of a popped source is still active. The list is swapped out first,
// so a source popped during the deletions goes to the fresh list.
void SourceStack::ReleasePopped() {
  std::vector<ESource*> done;
  done.swap(popped_);
  for (ESource* source : done) delete source;
}

void SourceStack::Clear() {
  ReleasePopped();
  // INPUT gets its saved target back before the sources are deleted, since their destructors close
  // the devices it may still lead to.
  if (has_saved_target_) {
    runtime::UNIT* input = runtime::FindUnit(runtime::GetUnitTable(), "INPUT", runtime::kFindOrCreate);
    input->alias = saved_input_target_;
    runtime::SetupStandardUnits(runtime::GetUnitTable(), false);
  }
  while (top_ != nullptr) {
    ESource* below = top_->below;
    delete top_;
    top_ = below;
  }
  depth_ = 0;
  current_ = nullptr;
  saved_input_target_ = nullptr;
  has_saved_target_ = false;
}

void SourceStack::BindInput(EUnitSource* source, bool save_target) {
  runtime::UnitTable* table = runtime::GetUnitTable();
  runtime::UNIT* input = runtime::FindUnit(table, "INPUT", runtime::kFindOrError);
  // The target is saved at the first binding, and again when a source is pushed over one that
  // reads INPUT itself, as INPUT then still has its own target and not that of a pushed file.
  if (current_ == nullptr || (save_target && current_->Unit() == input)) {
    saved_input_target_ = input->alias;
    has_saved_target_ = true;
  }
  current_ = source;
  // A source that reads INPUT itself gets the saved target, since INPUT as its own alias would
  // lead nowhere. With such a source at the bottom, SOURCE points INPUT at SOURCE(1), and the
  // later Pop restores the saved target.
  input->alias = source->Unit() == input ? saved_input_target_ : source->Unit();
  runtime::SetupStandardUnits(table, false);
}

SourceStack& GetSourceStack() {
  static SourceStack stack;
  return stack;
}

runtime::TextSource& CurrentTextSource() {
  EUnitSource* current = GetSourceStack().Current();
  // The dereference below relies on ReportError not returning.
  if (current == nullptr) runtime::ReportError(kNoSuchUnit, "INPUT");
  return *current;
}

// ---------------------------------------------------------------------------------------
// Error reports

void PrintErrorContext() {
  EUnitSource* current = GetSourceStack().Current();
  if (current == nullptr) return;
  // With echo on, the line is already in the output and the ring was not filled, so the marker
  // alone is printed.
  if (current->Echoing()) {
    runtime::FormatOutput(">>>>\n");
    return;
  }
  char text[kErrorRingSize + 1];
  current->ErrorContext(text, sizeof text);
  runtime::FormatOutput(">>>>%s<<<<\n", text);
}

// Prints only while compiled code runs. An installed print_trace replaces the walk; otherwise the
// sources report from the top down, and called_from is false for the topmost alone.
void PrintErrorTrace() {
  if (GetInterpreterState().mode != kModeRunning) return;
  if (GetBlockCompilerSteps().print_trace != nullptr) return GetBlockCompilerSteps().print_trace();
  bool called_from = false;
  for (ESource* s = GetSourceStack().Top(); s != nullptr; s = s->below) {
    s->PrintTrace(called_from);
    called_from = true;
  }
}

bool ParseMarkerWanted() {
  EUnitSource* current = GetSourceStack().Current();
  return current != nullptr && current->Echoing();
}

// ---------------------------------------------------------------------------------------
// Opening program files

runtime::UNIT* OpenNamedUnit(const char* unit_name, const char* file_name, int mode) {
  runtime::UNIT* unit = runtime::FindUnit(runtime::GetUnitTable(), unit_name, runtime::kFindOrCreate);
  // Only the low four bits are replaced, the higher ones survive: 0x125 with mode 2 gives 0x122.
  // Nothing is opened here; the unit just receives its mode and name.
  const int kept = unit->mode & ~0xF;
  unit->Detach(false);
  unit->mode = kept | mode;
  unit->device->SetMode(unit->mode);
  std::snprintf(unit->file_name, sizeof unit->file_name, "%s", file_name != nullptr ? file_name : "");
  unit->device->SetName(unit->file_name);
  return unit;
}

runtime::UNIT* OpenNamedUnitForInput(const char* unit_name, int mode, int file_type) {
  runtime::UNIT* unit =
      runtime::ResolveUnitAlias(runtime::FindUnit(runtime::GetUnitTable(), unit_name, runtime::kFindOrCreate));
  // The unit returned is the one behind the alias, which may differ from the one named.
  return unit->Open(mode, file_type) > 0 ? unit : nullptr;
}

runtime::UNIT* OpenUnitForSource(const char* unit_name, const char* file_name,
                                 const runtime::UnitFileSpec& file_location) {
  // A failed open returns at once instead of asking for another file.
  runtime::UNIT* unit = OpenNamedUnit(unit_name, file_name, runtime::kModeProgramSource | runtime::kModeNoRetry);
  // Has to be set after the unit is named and before it is opened, so that the open can use the
  // folder.
  unit->location = file_location;
  return OpenNamedUnitForInput(unit_name, 0, runtime::kTextFileType);
}

// A missing name, or one that is not a STRING, is treated as an empty file name. The depth is
// checked before anything is opened, so a refused SOURCE leaves the units as they were.
void InstrSOU() {
  const ParameterRecord& name_record = CurrentParameters().Record(1);
  const char* file_name = name_record.type == language::kTypeString && name_record.Object() != nullptr
                              ? static_cast<const char*>(name_record.Object())
                              : "";
  const OptionRecord* options = CurrentOptions();
  // Option 1, when written, turns the echo off even if option 0 is on.
  const bool echo = options[0].value != 0 && options[1].given == 0;
  // A file that sources itself (directly or round a ring) would never end.
  if (GetSourceStack().Depth() >= kMaxSourceDepth) runtime::ReportError(kErrSourcesTooDeep, file_name, kMaxSourceDepth);
  runtime::UNIT* unit = OpenProgramFile(file_name);
  // The type is checked because the value is about to be used as an address: only a reference to
  // an INTEGER may be written through.
  const bool status_wanted =
      options[2].given && options[2].value != 0 && ReceivesInteger(OptionDescriptorOf(kSourceInstruction, 2));
  if (status_wanted) *reinterpret_cast<std::int64_t*>(options[2].value) = unit != nullptr ? 1 : 0;
  // Without STA to tell the program, a file that does not open is an error.
  if (unit == nullptr && !status_wanted) runtime::ReportError(kErrSourceNotOpened, file_name);
  if (unit == nullptr) return;
  // The nested flag makes EndOfInput pop this source at the end of the file, and reading goes on
  // in the source below.
  GetSourceStack().PushUnit(unit, kSourceTopLevel | kSourceNested | (echo ? kSourceEcho : 0));
}

// The name is lower-cased with its ending, so "Update_Stock" looks for "update_stock.src"; on a
// case-sensitive file system the file must be named that way. A file that does not open is no
// error here, the caller gets false.
bool OpenProcedureFile(const char* procedure_name) {
  char file_name[runtime::kUnitPathSize];
  std::snprintf(file_name, sizeof file_name, "%s.src", procedure_name);
  for (char* p = file_name; *p != '\0'; ++p) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  runtime::UNIT* unit = OpenProgramFile(file_name);
  if (unit == nullptr) return false;
  GetSourceStack().PushUnit(unit, kSourceTopLevel | kSourceNested);
  return true;
}

}  // namespace quob::interp
