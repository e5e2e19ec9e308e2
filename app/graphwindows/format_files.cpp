// The format table: the 42 file-type codes and whether each is written as bytes or text.
#include "app/graphwindows/format_files.h"

#include "runtime/errors/error_report.h"
#include "runtime/file_utils.h"

namespace quob::graphwindows {
namespace {

struct FormatMode {
  int code;
  bool binary;
};

// The search runs from the front and stops at the first match, so the order matters only if a code
// were listed twice.
constexpr FormatMode kFormats[] = {
    {142, true},  {106, true},  {104, true},  {122, false}, {128, true},  {124, false}, {134, true},
    {103, true},  {108, true},  {143, false}, {141, false}, {107, true},  {129, false}, {144, true},
    {135, true},  {102, false}, {121, false}, {101, true},  {136, false}, {123, false}, {130, false},
    {133, true},  {127, true},  {125, true},  {126, true},  {131, true},  {3, false},   {4, false},
    {8, false},   {2, false},   {201, true},  {202, false}, {203, false}, {206, true},  {209, true},
    {211, true},  {212, true},  {213, true},  {210, true},  {214, true},  {6, true},    {7, true},
};
// Adding or removing a format means changing this count too.
static_assert(sizeof kFormats / sizeof kFormats[0] == 42);

}  // namespace

bool FormatIsBinary(int code) {
  for (const FormatMode& f : kFormats)
    if (f.code == code) return f.binary;
  // The call ends the program, so no value is returned for an unknown code.
  runtime::ProgramBug("formats", 341);
}

std::FILE* OpenFileForFormat(const char* path, int code) {
  // The code is looked up before the file is touched, so an unknown one creates or empties
  // nothing. Code 142 adds the binary flag, while 122 opens as text.
  const int mode = runtime::kOpenUpdate | runtime::kOpenCreate | (FormatIsBinary(code) ? runtime::kOpenBinary : 0);
  return runtime::OpenFile(path, mode);
}

}  // namespace quob::graphwindows
