// Symbol tables: EHashTable chains of 16-character names, the global and
// local tables and the scoped lookup and declaration of names.
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "language/symbol_index.h"

namespace quob::language {

//! Kind codes of symbols (also the expression compiler's token codes).
enum SymbolKind : std::int64_t {
  kSymVariable = 624, kSymFunctionResult = 626, kSymParameter = 627, kSymLocal = 628,
  kSymSwitchOption = 629, kSymProcedure = 709, kSymBuiltin = 710, kSymUserFunction = 712,
  kSymFunctionParameter = 715, kSymPendingProcedure = 717, kSymNotProcedure = 718,
};

//! The value of an entry: an object or cell, or an integer code.
union SymbolValue {
  void* object;
  std::int64_t code;
};

struct SymbolEntry {
  char name[16];         //!< blank-padded, no terminator
  SymbolValue value;
  std::int64_t kind;
  std::int64_t type;     //!< type id
  std::int16_t reported; //!< "Using %s as %s" printed once for this global
  std::int16_t system;   //!< declared in scope 3
  std::int64_t line;     //!< line of last use in the procedure being compiled (0 = unused)
  SymbolEntry* next;
};

//! A close name found for a name that was not declared.
struct SimilarName {
  char name[17];
  double similarity;
};

//! Similarity of two names from the edit distance D: 1 for D = 0, 0 when
//! only one is empty, else ((m - D/2)/m)^(0.15 m) with m the mean length.
double NameSimilarity(const char* a, const char* b);

class EHashTable {
 public:
  explicit EHashTable(std::int64_t buckets);  //!< n empty buckets
  EHashTable(const EHashTable&) = delete;  // the index and the chains point into the table
  EHashTable& operator=(const EHashTable&) = delete;

  //! The entry of the name (16 characters, case ignored) or null; copies it into out.
  SymbolEntry* Find(const char* name, SymbolEntry* out = nullptr);
  //! Enters or updates a name; returns the entry and whether it was new.
  SymbolEntry* Enter(const char* name, std::int64_t kind, std::int64_t type, SymbolValue value, bool system,
                     bool* created);
  //! Unlinks the entry of the name (its value object stays): an entry further down a chain
  //! leaves the chain; a first entry takes over its successor's contents, or becomes empty.
  //! False when the name is not in the table.
  bool Remove(const char* name);
  //! Lists the entries never used (line 0) other than procedures and user functions.
  void ReportUnused(const char* procedure_name) const;
  //! Appends the names with similarity above 0.8 to out.
  void FindSimilar(const char* name, std::vector<SimilarName>* out) const;
  std::int64_t BucketCount() const { return static_cast<std::int64_t>(buckets_.size()); }

  //! Every non-empty entry, bucket by bucket (the byte sum of the name) and down each
  //! chain in the order the names came.
  template <typename F>
  void ForEach(F f) const {
    for (std::size_t b = 0; b < buckets_.size(); ++b)
      if (tails_[b] != nullptr)
        for (const SymbolEntry* e = &buckets_[b]; e != nullptr; e = e->next) f(*e);
  }

 private:
  std::int64_t Bucket(const char* name) const;
  std::vector<SymbolEntry> buckets_;
  std::deque<SymbolEntry> chained_;  // entries after the first of a chain
  std::vector<SymbolEntry*> tails_;  // the last entry of each chain (null: the bucket is empty)
  SymbolIndex index_;                // finds a name without walking its chain
};

//! Interpreter state the lookups read while a block is compiled (filled by the block compiler).
struct CompileScope {
  EHashTable* local_table = nullptr;  //!< table of the procedure or block being compiled
  bool compiling = false;
  std::int64_t line = 0;              //!< line within the procedure (source line - first line + 1)
  char procedure_name[17] = "";
  bool usage_check = false;           //!< the DEBUG switch for global names used in procedures
};

CompileScope& GetCompileScope();
//! The global table (built by ResetGlobalSymbols).
EHashTable& GlobalSymbols();
//! New global table of 500 buckets with the built-ins and reserved variables.
void ResetGlobalSymbols();

//! Scoped lookup: 0 local then global while compiling, 1 global, 2 local.
bool FindSymbol(const char* name, SymbolEntry* out, int scope);
//! Declares a name: scope 2 local, 1 global, 3 global system.
bool DeclareSymbol(const char* name, std::int64_t kind, std::int64_t type, SymbolValue value, int scope);
//! Value of a global variable, created when absent (error 101 for another kind or type).
void* DeclareGlobalVariable(const char* name, std::int64_t type);
//! Error 101 with the name and the entry's kind text.
void ReportRedeclaration(const SymbolEntry& entry, const char* name);
//! "PROCEDURE", "FUNCTION", "User Function" or the display name of the type.
const char* KindText(const SymbolEntry& entry, char* buffer, std::size_t size);

}  // namespace quob::language
