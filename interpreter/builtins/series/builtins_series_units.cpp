// Series-array, unit and file built-ins: series numbers from name patterns and
// arrays of series, the file names behind named units, the binding of a file
// name to the unit "%FILE", the environment and the program's folder.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "interpreter/builtins/expression_bodies.h"
#include "interpreter/machine/expression_body_support.h"
#include "interpreter/builtins/scalar_body_support.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "runtime/file_utils.h"
#include "runtime/units/standard_units.h"
#include "runtime/text/string_utils.h"
#include "runtime/units/unit.h"

namespace quob::interp {
namespace {

using bodies::Operands;
using language::MATRIX;

// Answers expression built-ins about series numbers, the file names of units, environment
// variables and the program folder. The bodies are registered under their keys in kRows and work
// on the evaluation stack: they read operands from slots and then overwrite the first slot with an
// integer vector or a text, while the folder body has no operand and pushes a slot. Since result
// and operand share a slot, operands have to be taken out before the result is stored.
constexpr std::size_t kTextSize = 256;
constexpr int kIndexOutOfRange = 617;

// A LABEL slot's text without trailing blanks (at most 16 characters).
std::string LabelText(const EvalSlot& s) {
  // A full label has no terminator, so the text is built from the field size and then cut at a
  // zero byte if there is one.
  std::string text(s.label, sizeof s.label);
  const std::size_t end = text.find('\0');
  if (end != std::string::npos) text.resize(end);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Copies the text before the slot is changed, so it may point at what the slot held. NewTextBuffer
// must supply at least kTextSize bytes; longer text is cut to 255 characters.
void SetText(EvalSlot* s, const char* text) {
  char* buffer = bodies::NewTextBuffer();
  std::snprintf(buffer, kTextSize, "%s", text);  // cut to the buffer, always terminated
  s->type = language::kTypeString;
  s->address = buffer;
}

// Replaces the slot's contents with an n x 1 array and returns its storage for the caller to fill.
// With n equal to 0 nothing may be written.
std::int64_t* NewIntegerVector(EvalSlot* s, std::int64_t n) {
  MATRIX* m = MATRIX::Create(0);
  m->SetType(language::kShapeVector, language::kTypeInteger);
  auto* data = static_cast<std::int64_t*>(MATRIX::Dimension(m, n, 1));
  xb::SetArraySlot(s, m);
  return data;
}

void SeriesLike(int) {
  EvalSlot* s = CurrentSlot();
  const std::vector<std::int64_t> numbers = language::FindSeriesByPattern(LabelText(*s).c_str());
  std::int64_t* out = NewIntegerVector(s, static_cast<std::int64_t>(numbers.size()));
  for (std::size_t i = 0; i < numbers.size(); ++i) out[i] = numbers[i];
}

// Row (or column) of an array of series, in the array's stored orientation.
void SeriesSlice(int key) {
  EvalSlot* s = Operands(2);
  auto* array = static_cast<MATRIX*>(s[0].address);
  if (array == nullptr) xb::Fail(615, 0L, 0L);
  const bool row = key == 464;
  const std::int64_t rows = array->Rows(), cols = array->Shape() == language::kShapeVector ? 1 : array->Cols();
  const std::int64_t index = s[1].integer, limit = row ? rows : cols;
  if (index < 1 || index > limit) xb::Fail(kIndexOutOfRange, row ? "Row" : "Column", static_cast<long>(index), xb::NameOfKey(key));
  const std::int64_t count = row ? cols : rows;
  std::int64_t* out = NewIntegerVector(s, count);
  auto* bytes = static_cast<unsigned char*>(array->RawData());
  for (std::int64_t k = 0; k < count; ++k) {
    const std::int64_t i = row ? index - 1 : k, j = row ? k : index - 1;
    std::int64_t at = i + j * rows;
    // Full storage runs down the columns, but these two shapes keep the lower triangle by rows:
    // zero-based (2, 1) is at 2 * 3 / 2 + 1 = 4. Above the diagonal the symmetric shape swaps the
    // indices, while the packed one gets -1 and yields kSeriesNone.
    if (array->Shape() == language::kShapeSymmetric || array->Shape() == language::kShapePacked)
      at = i >= j ? i * (i + 1) / 2 + j : (array->Shape() == language::kShapeSymmetric ? j * (j + 1) / 2 + i : -1);
    const auto* series = at >= 0 && bytes ? reinterpret_cast<const language::SERIES*>(bytes + at * array->ElementSize())
                                          : nullptr;
    out[k] = series ? series->Number() : language::kSeriesNone;
  }
}

// The extension after the last '.' of the last path part (after '/', '\\' or a drive ':').
const char* ExtensionOf(const char* path) {
  const char* part = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\' || *p == ':') part = p + 1;
  // Searching only the last path part ignores dots in folder names: a.b/gdp has an empty
  // extension, a.b/gdp.tar.gz has gz.
  const char* dot = std::strrchr(part, '.');
  return dot ? dot + 1 : "";
}

void UnitFileName(int key) {
  EvalSlot* s = CurrentSlot();
  const std::string name = LabelText(*s);
  runtime::UNIT* unit = runtime::FindUnit(runtime::GetUnitTable(), name.c_str(), runtime::kFindOrError);
  if (unit == nullptr) xb::Fail(1804, name.c_str());
  // The extra zeroed byte keeps the copy terminated even when strncpy fills all of kUnitPathSize.
  char buffer[runtime::kUnitPathSize + 1] = {};
  std::strncpy(buffer, unit->file_name, runtime::kUnitPathSize);
  switch (key) {
    case 419:
      SetText(s, buffer);
      return;
    case 420: {
      char folder[sizeof buffer] = {};
      runtime::SplitPath(buffer, folder);
      SetText(s, folder);
      return;
    }
    case 421: {
      char title[runtime::kPathBufferSize] = {};
      SetText(s, runtime::FileTitle(buffer, title));
      return;
    }
    default:
      SetText(s, ExtensionOf(buffer));
  }
}

constexpr char kFileUnitName[] = "%FILE";

// Exchanges the path in the slot for the unit name. The unit is created on first use and found
// again later, so another call rebinds the same unit to the new path; a null path gives an empty
// file name.
void BindFile(int) {
  EvalSlot* s = CurrentSlot();
  const char* path = static_cast<const char*>(s->address);
  runtime::UNIT* unit = runtime::FindUnit(runtime::GetUnitTable(), kFileUnitName, runtime::kFindOrCreate);
  std::strncpy(unit->file_name, path ? path : "", sizeof unit->file_name - 1);
  unit->file_name[sizeof unit->file_name - 1] = '\0';
  unit->device->SetName(unit->file_name);
  SetText(s, kFileUnitName);
}

void GetEnv(int) {
  EvalSlot* s = CurrentSlot();
  const char* name = static_cast<const char*>(s->address);
  const char* value = name ? std::getenv(name) : nullptr;
  SetText(s, value ? value : "");
}

void ExecPath(int) { SetText(EvalStackPush(), runtime::ProgramDirectory()); }

// Functions listed under several keys branch on the key they receive. A further key given to
// SeriesSlice would act as a column, and one given to UnitFileName as an extension.
constexpr bodies::BodyRow kRows[] = {
    {463, SeriesLike},   {464, SeriesSlice},  {465, SeriesSlice},  {419, UnitFileName}, {420, UnitFileName},
    {421, UnitFileName}, {422, UnitFileName}, {423, BindFile},     {424, GetEnv},       {425, ExecPath},
};

}  // namespace

void InstallSeriesUnitBodies() { bodies::RegisterRows(kRows); }

void InstallExpressionBodies() {
  InstallDateBodies();
  InstallPolynomialBodies();
  InstallRandomMvBodies();
  InstallLogDensityBodies();
  InstallStateSpaceBodies();
  InstallSeriesUnitBodies();
}

}  // namespace quob::interp
