// The process-wide question box.
#include "framework/question_box.h"

#include <atomic>

namespace quob::framework {

namespace {
// Not owned: nothing here deletes the box, so it must stay alive while installed.
std::atomic<QuestionBox*> installed_box{nullptr};
}  // namespace

void SetQuestionBox(QuestionBox* box) { installed_box.store(box); }

Answer AskYesNoCancel(const std::string& text) {
  // Loaded once, so the null test and the call see the same box even if another thread swaps it.
  QuestionBox* box = installed_box.load();
  return box ? box->AskYesNoCancel(text) : Answer::kCancel;
}

Answer AskYesOrNo(const std::string& text, bool yes_is_default) {
  QuestionBox* box = installed_box.load();
  return box ? box->AskYesNo(text, yes_is_default) : Answer::kNo;
}

}  // namespace quob::framework
