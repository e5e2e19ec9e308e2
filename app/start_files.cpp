/*
 * Walks the command line's tokens and, for each file name, points PATH at its folder before
 * opening it. A folder that cannot be worked out or does not fit leaves PATH alone, but the file
 * is still opened. With several files, the last usable folder stays in PATH.
 */
#include "app/start_files.h"

#include <filesystem>
#include <system_error>

#include "runtime/settings/settings_table.h"
#include "runtime/text/string_utils.h"

namespace quob::app {

std::optional<std::string> StartFileFolder(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  if (ec) return std::nullopt;
  // Normalising works on the text alone: "/a/b/../x.qpf" gives "/a", whether or not the file
  // exists.
  const std::string folder = full.lexically_normal().parent_path().string();
  // A length equal to the buffer's size is refused too, as the closing null needs one place.
  if (folder.empty() || folder.size() >= sizeof runtime::Settings().path) return std::nullopt;
  return folder;
}

bool OpenStartFiles(QUOBAppl& application) {
  bool any = false;
  runtime::StartupSettings& settings = runtime::Settings();
  for (const framework::CommandToken& token : application.Tokens()) {
    if (token.kind != framework::TokenKind::kFileName) continue;
    if (const auto folder = StartFileFolder(token.text))
      runtime::CopyStringN(settings.path, folder->c_str(), sizeof settings.path - 1);
    if (application.OpenFile(token.text, 0)) any = true;
  }
  return any;
}

}  // namespace quob::app
