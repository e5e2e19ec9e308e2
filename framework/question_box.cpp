// The process-wide question box.
#include "framework/question_box.h"

#include <atomic>

namespace quob::framework {

namespace {
std::atomic<QuestionBox*> installed_box{nullptr};
}  // namespace

void SetQuestionBox(QuestionBox* box) { installed_box.store(box); }

Answer AskYesNoCancel(const std::string& text) {
  QuestionBox* box = installed_box.load();
  return box ? box->AskYesNoCancel(text) : Answer::kCancel;
}

}  // namespace quob::framework
