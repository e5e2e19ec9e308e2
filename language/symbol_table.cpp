// Symbol tables: chains of entries by the byte sum of the name (the order of listings),
// an index over whole names for look-ups, scoped lookups with the usage diagnostics, and
// declarations.
#include "language/symbol_table.h"

#include <atomic>
#include <cstring>
#include <memory>

#include "language/language_hooks.h"
#include "language/symbol_generation.h"
#include "language/reserved_variables.h"
#include "language/type_display.h"
#include "language/variable_factory.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/name16.h"
#include "runtime/text/string_utils.h"

namespace quob::language {

namespace {

// Each table keeps its entries twice: in bucket chains that fix the listing order, and in an index
// that finds a name directly. Enter and Remove update both, so an indexed name is also in the
// chain of its bucket. FindSymbol and DeclareSymbol choose between the local table named by the
// compile scope and one global table that is built on first use. Lookups made while compiling also
// mark the entry with a line or print a usage message, and ReportUnused later reads those marks.
constexpr int kRedeclared = 101;
constexpr std::int64_t kGlobalBuckets = 500;

// Both terminators count because the same code reads C strings and stored names, which are
// blank-padded and have no NUL.
bool IsEnd(char c) { return c == '\0' || c == ' '; }

std::unique_ptr<EHashTable>& GlobalHolder() {
  static std::unique_ptr<EHashTable> table;
  return table;
}

// Prints at most once per entry, since the reported flag set at the end stops the next call. A
// global's line is set here only when the message is printed.
void ReportUsage(SymbolEntry& entry, const char* name) {
  CompileScope& scope = GetCompileScope();
  if (!scope.usage_check || entry.kind == kSymProcedure || entry.kind == kSymBuiltin ||
      entry.kind == kSymUserFunction || entry.reported || entry.system || name[0] == '%')
    return;
  char kind[256] = "";
  char trimmed[runtime::kNameBufferSize];
  runtime::CopyName16Trim(trimmed, entry.name);
  LanguagePrint("%s, line %ld%28tUsing %s as %s\n", scope.procedure_name, static_cast<long>(scope.line), trimmed,
                KindText(entry, kind, sizeof kind));
  entry.line = scope.line;
  entry.reported = 1;
}

}  // namespace

// The bucket vector is sized once, here, so pointers to its entries stay valid for the life of the
// table. A request for 0 or fewer buckets gives one, which keeps the modulo in Bucket from
// dividing by zero.
EHashTable::EHashTable(std::int64_t buckets) {
  SymbolEntry empty{};
  std::memset(empty.name, ' ', sizeof empty.name);
  buckets_.assign(static_cast<std::size_t>(buckets > 0 ? buckets : 1), empty);
  tails_.assign(buckets_.size(), nullptr);
}

// Byte sum of the name up to its first blank or NUL (16 characters, upper-cased,
// so that the bucket agrees with the comparison). Bytes count unsigned: a name with bytes
// above 127 (a %S text, say) must not give a negative bucket. The buckets give the order
// in which the table lists its names; the index finds them.
std::int64_t EHashTable::Bucket(const char* name) const {
  // For "ab" the sum is 65 + 66 = 131, which is bucket 131 of 500; "BA" lands in the same bucket
  // and shares its chain.
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < runtime::kNameLength && !IsEnd(name[i]); ++i)
    sum += static_cast<unsigned char>(runtime::AsciiUpper(name[i]));
  return sum % BucketCount();
}

// The returned pointer is the live entry, while out gets a snapshot that later changes do not
// reach. On a miss out is left untouched.
SymbolEntry* EHashTable::Find(const char* name, SymbolEntry* out) {
  SymbolEntry* e = index_.Find(name);
  if (e != nullptr && out != nullptr) *out = *e;
  return e;
}

bool EHashTable::Remove(const char* name) {
  SymbolEntry* e = index_.Find(name);
  if (e == nullptr) return false;
  const std::size_t b = static_cast<std::size_t>(Bucket(e->name));
  SymbolEntry* before = nullptr;
  // The walk has no null test: it relies on an indexed entry being in the chain of its own bucket.
  for (SymbolEntry* c = &buckets_[b]; c != e; c = c->next) before = c;
  // The key leaves the index before any entry is overwritten; a caller may pass a pointer to the
  // entry's own name, which would read as the successor's name after the copy below.
  index_.Erase(name);
  if (before != nullptr) {
    before->next = e->next;  // the chained entry stays in its block until the table goes
    if (tails_[b] == e) tails_[b] = before;
  } else if (e->next != nullptr) {
    // The successor's contents move into the head, so if the successor was the last entry, the
    // head becomes the tail.
    if (tails_[b] == e->next) tails_[b] = e;
    *e = *e->next;
    // After the copy e->name is the successor's name, whose index slot still points at the vacated
    // chained entry. Pointers held to the successor no longer reach the live entry.
    index_.Move(e->name, e);
  } else {
    std::memset(e->name, ' ', sizeof e->name);
    e->next = nullptr;
    // The null tail is what marks the bucket as empty for Enter and ForEach. The other fields keep
    // old values until Enter writes them again.
    tails_[b] = nullptr;
  }
  return true;
}

// An existing name gets a new value, kind, type and system flag but keeps its stored spelling, its
// line, its reported flag and its place in the chain.
SymbolEntry* EHashTable::Enter(const char* name, std::int64_t kind, std::int64_t type, SymbolValue value,
                               bool system, bool* created) {
  SymbolEntry* e = index_.Find(name);
  if (e != nullptr) {
    e->value = value;
    e->system = system;
    e->kind = kind;
    e->type = type;
    *created = false;
    return e;
  }
  *created = true;
  const std::size_t b = static_cast<std::size_t>(Bucket(name));
  e = &buckets_[b];
  if (tails_[b] != nullptr) {
    // A deque's push_back leaves references to its elements valid, which the next pointers, the
    // tails and the index all depend on.
    chained_.push_back(SymbolEntry{});
    tails_[b]->next = &chained_.back();
    e = tails_[b]->next;
  }
  tails_[b] = e;
  runtime::PackName16(e->name, name);
  // Every field is written because a bucket head freed by Remove still holds those of its former
  // name.
  e->value = value;
  e->kind = kind;
  e->type = type;
  e->reported = 0;
  e->system = system;
  e->line = 0;
  e->next = nullptr;
  index_.Insert(name, e);
  return e;
}

void EHashTable::ReportUnused(const char* procedure_name) const {
  ForEach([procedure_name](const SymbolEntry& e) {
    if (e.line != 0 || e.kind == kSymProcedure || e.kind == kSymUserFunction) return;
    char trimmed[runtime::kNameBufferSize], kind[256] = "";
    runtime::CopyName16Trim(trimmed, e.name);
    LanguagePrint("%s, %28t%s Declared as %s. Not Used\n", procedure_name, trimmed, KindText(e, kind, sizeof kind));
  });
}

void EHashTable::FindSimilar(const char* name, std::vector<SimilarName>* out) const {
  char wanted[runtime::kNameBufferSize];
  runtime::CopyName16Trim(wanted, name);
  ForEach([&](const SymbolEntry& e) {
    SimilarName s;
    runtime::CopyName16Trim(s.name, e.name);
    s.similarity = NameSimilarity(s.name, wanted);
    if (s.similarity > 0.8) out->push_back(s);
  });
}

CompileScope& GetCompileScope() {
  static CompileScope scope;
  return scope;
}

EHashTable& GlobalSymbols() {
  // A table made here on demand is empty; the built-ins and reserved variables come only with
  // ResetGlobalSymbols.
  if (!GlobalHolder()) GlobalHolder() = std::make_unique<EHashTable>(kGlobalBuckets);
  return *GlobalHolder();
}

namespace {
std::atomic<std::uint64_t> generation{0};
}  // namespace

std::uint64_t GlobalSymbolsGeneration() { return generation.load(); }

void ResetGlobalSymbols() {
  // Replacing the table destroys all its entries, so a holder of entry pointers can compare this
  // number to learn that they are stale.
  ++generation;
  GlobalHolder() = std::make_unique<EHashTable>(kGlobalBuckets);
  GetCompileScope() = CompileScope{};
  // Both declaration steps come after the swap, so that what they enter goes into the new table.
  if (GetLanguageHooks().declare_builtins != nullptr) GetLanguageHooks().declare_builtins();
  DeclareReservedVariables();
}

// Callers must use the returned pointer, not the buffer: for the three fixed kinds a literal is
// returned and the buffer is not written.
const char* KindText(const SymbolEntry& entry, char* buffer, std::size_t size) {
  switch (entry.kind) {
    case kSymProcedure: return "PROCEDURE";
    case kSymBuiltin: return "FUNCTION";
    case kSymUserFunction: return "User Function";
    default:
      if (size > 0) buffer[0] = '\0';
      return DisplayName(entry.type, buffer, size);
  }
}

// A local hit succeeds whatever its kind. A hit in the table chosen further down returns false for
// kSymNotProcedure, though out has been filled.
bool FindSymbol(const char* name, SymbolEntry* out, int scope) {
  CompileScope& compile = GetCompileScope();
  EHashTable* local = compile.compiling ? compile.local_table : nullptr;
  if (scope == 0 && local != nullptr) {
    if (SymbolEntry* e = local->Find(name, out)) {
      e->line = compile.line;
      return true;
    }
  }
  EHashTable* table = scope == 2 ? compile.local_table : &GlobalSymbols();
  if (table == nullptr) return false;
  SymbolEntry* e = table->Find(name, out);
  if (e == nullptr) return false;
  if (compile.compiling) {
    if (table != &GlobalSymbols())
      e->line = compile.line;
    else
      ReportUsage(*e, name);
    // Copied a second time because the line or the reported flag may have changed since Find
    // filled out.
    if (out != nullptr) *out = *e;
  }
  return e->kind != kSymNotProcedure;
}

bool DeclareSymbol(const char* name, std::int64_t kind, std::int64_t type, SymbolValue value, int scope) {
  EHashTable* table = scope == 2 ? GetCompileScope().local_table : &GlobalSymbols();
  // A scope 2 declaration made while there is no local table goes to the global one.
  if (table == nullptr) table = &GlobalSymbols();
  if (scope == 1) NotifyDocuments(517);
  bool created = false;
  table->Enter(name, kind, type, value, scope == 3, &created);
  // Only a newly created variable gives its name to the object; updating an entry leaves the
  // object's name alone.
  if (created && kind == kSymVariable) SetObjectName(value.object, type, name);
  return true;
}

void* DeclareGlobalVariable(const char* name, std::int64_t type) {
  SymbolEntry entry;
  if (GlobalSymbols().Find(name, &entry) != nullptr) {
    // The range test covers codes 626 to 629, so results, parameters, locals and switch options
    // count as variables, while a procedure (709) does not.
    const bool variable = entry.kind == kSymVariable || (entry.kind >= kSymFunctionResult && entry.kind <= kSymSwitchOption);
    if (variable && entry.type == type) return entry.value.object;
    ReportRedeclaration(entry, name);
  }
  SymbolValue value;
  value.object = CreateVariable(type, kOwnerPermanent);
  DeclareSymbol(name, kSymVariable, type, value, 1);
  return value.object;
}

void ReportRedeclaration(const SymbolEntry& entry, const char* name) {
  char kind[256] = "";
  runtime::ReportError(kRedeclared, name, KindText(entry, kind, sizeof kind));
}

}  // namespace quob::language
