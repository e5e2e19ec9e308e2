// The JSON graph source: walks the records of a JSON graph document. A value of the wrong
// type drops its record; no exception of the JSON library leaves the source.
#pragma once
#include <json/value.h>

#include <string>

#include "graphics/graph_source.h"

namespace quob::graphics {

class JSONSource : public GraphSource {
 public:
  JSONSource() { Rewind(); }
  //! Over a copy of a document.
  explicit JSONSource(const Json::Value& items) : items_(items) { Rewind(); }
  //! Over the text of records (the graph array without its brackets), which is parsed only
  //! when the records are first walked or asked for, and saved as it is.
  explicit JSONSource(const std::string& records);

  int NextOpcode() override;
  void Rewind() override;
  void Perform(int opcode) override;
  //! The zipped graph file: {"graph", "version" 11, "filetype" "QUOBQGFZ", "modified"}.
  int Save(const char* path) override;
  //! 1 when read; otherwise the failure status, with the items unchanged.
  int Load(const char* path) override;

  //! A copy of the item list.
  Json::Value CopyItems() const { return Items(); }
  const Json::Value& Items() const;

 private:
  void PerformChecked(int opcode);
  void Parse() const;  // the records' text into the items, the cursor at the first
  // The records' text until parsed ("[...]"); the items and the cursor are filled from it on
  // first use, so a source that is only saved never holds a value per point.
  mutable std::string records_;
  mutable Json::Value items_;
  mutable Json::Value::const_iterator cursor_;  // over the items' members, arrays and objects alike
  const Json::Value* current_ = nullptr;  // the record being performed, inside the items
};

//! The opcode of a record name (exact comparison); -99 for an unknown one.
int OpcodeOfRecordName(const char* name);

}  // namespace quob::graphics
