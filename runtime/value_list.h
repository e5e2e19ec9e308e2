// Value lists of enumerated graph settings, and the drawing-mode list.
#pragma once
#include <cstdint>

namespace quob::runtime {

//! A small list of named codes; a value is the list's operations and one current code.
class VALUELIST {
 public:
  explicit VALUELIST(std::int32_t code = 0) : code_(code) {}
  virtual ~VALUELIST() = default;
  VALUELIST(const VALUELIST&) = default;
  VALUELIST& operator=(const VALUELIST&) = default;

  //! Shared by every list: gives 0.
  virtual int DefaultCode() const { return 0; }
  //! Constant, non-null name of a code (a default name for codes outside the list).
  virtual const char* ValueName(std::int32_t code) const = 0;
  //! The list's codes, in the order readers search them.
  virtual const std::int32_t* ValueCodes() const = 0;
  virtual int ValueCount() const = 0;

  //! The first code whose name equals the text exactly; 0 when none does or the text is missing.
  std::int32_t CodeOfName(const char* name) const;
  std::int32_t Code() const { return code_; }
  void SetCode(std::int32_t code) { code_ = code; }
  //! The name of the current code, as a writer stores it.
  const char* Name() const { return ValueName(code_); }

 private:
  std::int32_t code_;
};

//! Drawing modes of a graph.
inline constexpr std::int32_t kModePatterns = 0;   //!< black-and-white form of every style
inline constexpr std::int32_t kModeColors = 1;     //!< colour form where the device draws in colour
inline constexpr std::int32_t kModeNoChange = 2;   //!< no mode chosen yet

//! The drawing mode of a graph: "Patterns", "Colors" or "No Change".
class GENERALMODE : public VALUELIST {
 public:
  explicit GENERALMODE(std::int32_t code = kModeNoChange) : VALUELIST(code) {}
  const char* ValueName(std::int32_t code) const override;
  const std::int32_t* ValueCodes() const override;
  int ValueCount() const override;
};

// What the codes mean to the graphics code that holds them.
//! Mode of a recorded family, group or key when read back: 0 stays 0, anything else takes the source's mode.
inline std::int32_t RecordedDrawingMode(std::int32_t stored, std::int32_t source_mode) {
  return stored == kModePatterns ? kModePatterns : source_mode;
}
//! The colour form is drawn only for the code 1 on a device whose mode is 1.
inline bool DrawsColourForm(std::int32_t style_code, std::int32_t device_mode) {
  return style_code == kModeColors && device_mode == kModeColors;
}
//! The graph window's colour/black-and-white switch: 0 becomes 1, anything else 0.
inline std::int32_t ToggledDrawingMode(std::int32_t mode) {
  return mode == kModePatterns ? kModeColors : kModePatterns;
}

}  // namespace quob::runtime
