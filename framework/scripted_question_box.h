// A question box without a display: answers come from a script, questions are recorded.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "framework/question_box.h"

namespace quob::framework {

//! The headless QuestionBox; an exhausted script answers Cancel.
class ScriptedQuestionBox : public QuestionBox {
 public:
  Answer AskYesNoCancel(const std::string& text) override {
    asked.push_back(text);
    if (answers.empty()) return Answer::kCancel;
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::deque<Answer> answers;      //!< the answers still to give, in order
  std::vector<std::string> asked;  //!< the questions asked
};

}  // namespace quob::framework
