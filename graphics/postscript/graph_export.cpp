// The PostScript, EPS and PDF output of a graph source: two plays onto the PostScript
// player, and for PDF a conversion of the EPS by the outside PostScript interpreter.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/graph_renderer.h"
#include "graphics/graph_source.h"
#include "graphics/postscript/postscript_player.h"
#include "platform/child_process.h"
#include "platform/temporary_file.h"
#include "runtime/errors/error_report.h"
#include "runtime/file_replacement.h"

namespace quob::graphics {
namespace {

int output_colour_setting = 2;  // GENERALMODE: 0 patterns, 1 colours, 2 no change

void NoTick() {}

//! A name the interpreter takes as a file: never as an option or a special device.
std::string AsFileArgument(const std::string& name) {
  if (!name.empty() && (name[0] == '-' || name[0] == '%' || name[0] == '@')) return "./" + name;
  return name;
}

//! An output name with its "%" doubled, as the interpreter reads output names as formats.
std::string AsOutputArgument(const std::string& name) {
  std::string out;
  for (const char c : AsFileArgument(name)) {
    out += c;
    if (c == '%') out += '%';
  }
  return out;
}

bool StartsWithPdf(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  char head[5] = {};
  const bool ok = std::fread(head, 1, 4, f) == 4 && std::memcmp(head, "%PDF", 4) == 0;
  std::fclose(f);
  return ok;
}

}  // namespace

void SetOutputColourSetting(int mode) { output_colour_setting = mode; }
void ApplyOutputColour(GraphSource& source) {
  if (output_colour_setting != 2) source.colour_mode = output_colour_setting;
}
int OutputColourSetting() { return output_colour_setting; }

bool GraphSource::WritePostScript(std::FILE* file, bool eps, const PageRect* size) {
  PostScriptFile player(file, eps, size, nullptr);
  GraphPlayer* saved = player_;
  SetPlayer(&player);
  player.SetSource(this);
  GraphRenderer renderer(player, *this);
  // The end of the headers clears the suppression during a play: each pass starts from it.
  const std::uint32_t suppressed = suppression;
  bool done = true;
  for (int pass = 1; pass <= 2 && done; ++pass) {
    player.pass = pass;
    suppression = suppressed;
    ApplyOutputColour(*this);
    done = renderer.Render() == RenderResult::kCompleted;
  }
  SetPlayer(saved);
  return done;
}

bool GraphSource::WritePostScriptFile(const char* name, bool eps, const PageRect* size) {
  // Written beside the old file, which it replaces only once whole.
  runtime::FileReplacement file;
  if (!file.Open(name, false)) {
    runtime::ReportError(4592, name);
    return false;
  }
  if (!WritePostScript(file.Stream(), eps, size) || !file.Commit()) {
    file.Discard();
    runtime::ReportError(4592, name);
    return false;
  }
  return true;
}

bool GraphSource::ExportPDF(const char* name, bool eps_page, const PageRect* size) {
  // The interpreter writes the PDF into the new file made beside the old one, which it
  // replaces only when the conversion succeeded; the EPS is a private temporary file.
  runtime::FileReplacement file;
  if (!file.Open(name)) {
    runtime::ReportError(4593, name, file.FailureText());
    return false;
  }
  std::string eps;
  std::FILE* eps_file = platform::CreateTemporaryFile("quob_pdf", eps);
  if (eps_file == nullptr) {
    runtime::ReportError(4593, name, "the PostScript could not be written");
    return false;
  }
  const bool done = WritePostScript(eps_file, eps_page, size);
  const bool closed = std::fclose(eps_file) == 0;
  if (!done || !closed) {
    std::remove(eps.c_str());
    runtime::ReportError(4593, name, "the graph was not drawn to its end");
    return false;
  }
  const std::string pdf = file.TemporaryPath();
  std::vector<std::string> words = {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop",
                                    "-sDEVICE=pdfwrite", "-o", AsOutputArgument(pdf),
                                    "-f", AsFileArgument(eps)};
  std::string output;
  int status = -1;
  const int started = platform::RunAndCollect(words, nullptr, output, NoTick, &status);
  std::remove(eps.c_str());
  const bool converted =
      started == 0 && status == 0 && StartsWithPdf(pdf) && output.find("Error") == std::string::npos;
  if (!converted || !file.Commit()) {
    file.Discard();
    runtime::ReportError(4593, name, started != 0 ? "the PostScript interpreter could not be started"
                                     : converted  ? file.FailureText()
                                                  : "the PostScript interpreter failed");
    return false;
  }
  return true;
}

}  // namespace quob::graphics
