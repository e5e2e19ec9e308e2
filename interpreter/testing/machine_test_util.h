// Hand-built expression code and error capture for the machine's tests.
#pragma once
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "interpreter/machine/expression_machine.h"
#include "runtime/errors/error_report.h"

namespace quob::interp::testing {

//! Builds one ExprCode record: header, code words, END.
class CodeBuilder {
 public:
  explicit CodeBuilder(std::int64_t mode = 0) : words_(6, 0) { words_[2] = mode; }
  CodeBuilder& Op(std::int64_t op) { words_.push_back(op); return *this; }
  CodeBuilder& Word(std::int64_t w) { words_.push_back(w); return *this; }
  CodeBuilder& Real(double x) { return Op(3).Word(std::bit_cast<std::int64_t>(x)); }
  CodeBuilder& Int(std::int64_t i) { return Op(4).Word(i); }
  CodeBuilder& Value(const void* p, std::int64_t type) {
    return Op(6).Word(reinterpret_cast<std::int64_t>(p)).Word(type);
  }
  std::size_t Here() const { return words_.size(); }
  void Patch(std::size_t at, std::int64_t w) { words_[at] = w; }
  //! The finished record (END appended, words 0 and 1 set).
  std::vector<std::int64_t> Done() {
    words_[1] = static_cast<std::int64_t>(words_.size());
    words_.push_back(0);
    words_[0] = static_cast<std::int64_t>(words_.size());
    return words_;
  }

 private:
  std::vector<std::int64_t> words_;
};

//! Evaluates the record; returns the result type.
inline std::int64_t Eval(std::vector<std::int64_t>& code) {
  std::int64_t type = -1;
  EvalExpr(&type, code.data());
  return type;
}

//! Runs f; returns the error number it raised (0 when none).
template <class F>
int ErrorOf(F f) {
  runtime::LastErrorNumber = 0;
  try {
    f();
  } catch (int) {
    return static_cast<int>(runtime::LastErrorNumber);
  }
  return 0;
}

//! Collects the texts of reported messages while it lives.
class MessageCapture {
 public:
  MessageCapture() { previous_ = runtime::SetErrorCallback(&Capture); Texts().clear(); }
  ~MessageCapture() { runtime::SetErrorCallback(previous_); }
  static std::vector<std::string>& Texts() { static std::vector<std::string> t; return t; }
  std::string Last() const { return Texts().empty() ? std::string() : Texts().back(); }

 private:
  static int Capture(const char* text) { Texts().emplace_back(text); return 0; }
  runtime::ErrorCallback previous_;
};

}  // namespace quob::interp::testing
