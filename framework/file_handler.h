// The empty marker base of the objects that stand for a file the user opened.
#pragma once

namespace quob::framework {

//! Marks a class whose objects hold a file (documents and their views).
class FileHandler {
 public:
  virtual ~FileHandler() = default;
};

}  // namespace quob::framework
