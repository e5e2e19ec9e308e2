// The document base's close: the save prompt answered from a script, the owned windows,
// the busy state and the cursor hook.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/application.h"
#include "framework/cursor_hook.h"
#include "framework/document.h"
#include "framework/scripted_question_box.h"

namespace quob::framework {
namespace {

// A window holding changes: its close request prompts when modified.
struct EditedDocument : EDocument {
  // The log belongs to the test and must outlive the document, which only keeps the pointer.
  explicit EditedDocument(std::vector<std::string>* l) : log(l) {}
  bool CloseRequest() override { return CloseWithPrompt(IsModified()); }
  // Logs the attempt before answering, so a failed save shows as a lone "Save" with no closing
  // steps after it.
  bool Save() override {
    log->push_back("Save");
    return save_works;
  }
  void DiscardChanges() override { log->push_back("Discard"); }
  void BeforeClose() override { log->push_back("BeforeClose"); }
  void BeforeDestroy() override { log->push_back("BeforeDestroy"); }
  std::vector<std::string>* log;
  bool save_works = true;
};

class DocumentClose : public ::testing::Test {
 protected:
  void SetUp() override { SetQuestionBox(&box_); }
  void TearDown() override {
    SetQuestionBox(nullptr);
    SetCursorHook({});
    // Walks a copy, because RemoveDocument changes the very list being walked. The application
    // object is shared by the tests of this program, so lists and flags must be put back.
    for (EDocument* d : std::vector<EDocument*>(app_.Documents())) app_.RemoveDocument(d);
    app_.running = false;
    app_.modal_while_running = false;
    app_.busy_cursor = false;
  }
  EApplication& app_ = *EApplication::Current();
  ScriptedQuestionBox box_;
  std::vector<std::string> log_;
};

TEST_F(DocumentClose, SavePromptFollowsTheAnswer) {
  using V = std::vector<std::string>;
  // The log shows the order the close keeps: first the changes are saved or discarded, then come
  // BeforeClose and BeforeDestroy. An unmodified window is not asked about, yet it still runs
  // DiscardChanges. Whenever the window stays, neither closing step has run.
  const struct {
    bool modified;
    std::vector<Answer> answers;
    bool save_works;
    bool closes;
    std::size_t questions;
    V log;
  } cases[] = {
      {true, {Answer::kYes}, true, true, 1, {"Save", "BeforeClose", "BeforeDestroy"}},
      {true, {Answer::kYes}, false, false, 1, {"Save"}},  // a failed save keeps the window
      {true, {Answer::kNo}, true, true, 1, {"Discard", "BeforeClose", "BeforeDestroy"}},
      {true, {Answer::kCancel}, true, false, 1, {}},
      {true, {}, true, false, 1, {}},  // nobody answers: Cancel, nothing lost
      {false, {Answer::kYes}, true, true, 0, {"Discard", "BeforeClose", "BeforeDestroy"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.modified << " " << c.answers.size() << " " << c.save_works);
    // Both lists are refilled or emptied for each case, since the unmodified case leaves its
    // answer unused and the questions would otherwise add up.
    box_.answers.assign(c.answers.begin(), c.answers.end());
    box_.asked.clear();
    log_.clear();
    EditedDocument doc(&log_);
    doc.SetTitle("Untitled1");
    doc.SetModified(c.modified);
    doc.save_works = c.save_works;
    app_.AddDocument(&doc);
    EXPECT_EQ(app_.CloseWithChildren(&doc, false), c.closes);
    EXPECT_EQ(log_, c.log);
    ASSERT_EQ(box_.asked.size(), c.questions);
    if (c.questions) {
      EXPECT_EQ(box_.asked[0], "Untitled1\nSave Changes Before Close?");
    }
    // A window that refused to close stays in the lists.
    const auto& docs = app_.Documents();
    EXPECT_EQ(std::find(docs.begin(), docs.end(), &doc) != docs.end(), !c.closes);
    // Runs for windows that closed as well as for those that stayed, as doc goes out of scope here
    // and must not remain listed.
    app_.RemoveDocument(&doc);
  }
}

TEST_F(DocumentClose, NoQuestionBoxKeepsTheWindow) {
  SetQuestionBox(nullptr);
  EditedDocument doc(&log_);
  // With nobody to ask, the answer is the same as Cancel: the close is refused and changes are
  // neither saved nor thrown away.
  EXPECT_FALSE(doc.CloseWithPrompt(true));
  EXPECT_TRUE(log_.empty());
}

TEST_F(DocumentClose, CancelOnAnOwnedWindowKeepsTheOwner) {
  EditedDocument owner(&log_), first(&log_), second(&log_);
  first.owner = second.owner = &owner;
  second.SetModified(true);
  for (EDocument* d : {static_cast<EDocument*>(&owner), static_cast<EDocument*>(&first),
                       static_cast<EDocument*>(&second)})
    app_.AddDocument(d);
  // One answer is enough: first is unmodified and closes without a question, so the Cancel goes to
  // second.
  box_.answers = {Answer::kCancel};
  EXPECT_FALSE(app_.CloseWithChildren(&owner, false));
  // The close is not undone as a whole: first is already gone when second refuses, and the owner
  // stays with the window that refused.
  EXPECT_EQ(app_.Documents(), (std::vector<EDocument*>{&owner, &second}));
}

// A window that notes whether it was the active one when asked to close.
struct NamedDocument : EDocument {
  NamedDocument(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
  bool CloseRequest() override {
    log->push_back(name + (EApplication::Current()->Active() == this ? " active" : " inactive"));
    // A refusing window stops here, before the base class is asked.
    return !refuse && EDocument::CloseRequest();
  }
  std::string name;
  std::vector<std::string>* log;
  bool refuse = false;
};

TEST_F(DocumentClose, EachWindowIsActivatedBeforeItIsAsked) {
  NamedDocument other("X", &log_), owner("O", &log_), first("A", &log_), second("B", &log_);
  first.owner = second.owner = &owner;
  // Owned windows are asked in the order they were added, ahead of their owner, so A closes, B
  // refuses and the walk ends before O.
  second.refuse = true;
  for (EDocument* d : std::vector<EDocument*>{&other, &owner, &first, &second}) app_.AddDocument(d);
  other.Activate();
  EXPECT_FALSE(app_.CloseWithChildren(&owner, false));
  EXPECT_EQ(log_, (std::vector<std::string>{"A active", "B active"}));  // the owner is never asked
  EXPECT_EQ(app_.Active(), &second);  // the refusing window stays in front
  second.refuse = false;
  log_.clear();
  EXPECT_TRUE(app_.CloseWithChildren(&owner, false));
  // A closed in the first attempt, so only B and then the owner are left to ask. With both gone,
  // the window activated before them comes to the front again.
  EXPECT_EQ(log_, (std::vector<std::string>{"B active", "O active"}));
  EXPECT_EQ(app_.Documents(), (std::vector<EDocument*>{&other}));
  EXPECT_EQ(app_.Active(), &other);
  // A document outside the lists is asked without entering the activation order.
  NamedDocument unlisted("U", &log_);
  unlisted.refuse = true;
  EXPECT_FALSE(app_.CloseWithChildren(&unlisted, false));
  EXPECT_EQ(log_.back(), "U inactive");
  EXPECT_EQ(app_.Active(), &other);
}

// Busy means running with no modal dialog open. The cursor shape and the busy_cursor flag must
// both follow that state.
TEST_F(DocumentClose, CursorFollowsTheBusyState) {
  std::vector<CursorShape> shown;
  SetCursorHook([&](CursorShape s) { shown.push_back(s); });
  EDocument doc;
  const struct {
    bool running, modal, busy;
    CursorShape shape;
  } cases[] = {
      {false, false, false, CursorShape::kArrow},
      {true, false, true, CursorShape::kWait},
      {true, true, false, CursorShape::kArrow},  // a modal dialog of the run is open
  };
  for (const auto& c : cases) {
    app_.running = c.running;
    app_.modal_while_running = c.modal;
    EXPECT_EQ(doc.IsBusy(), c.busy);
    doc.UpdateCursor();
    EXPECT_EQ(shown.back(), c.shape);
    EXPECT_EQ(app_.busy_cursor.load(), c.busy);
  }
  // The last case left busy_cursor false, so the true below can come only from WaitCursor.
  // Dropping the hook here also ends its reference to the local list shown.
  SetCursorHook({});
  doc.WaitCursor();  // without a hook the flag still follows
  EXPECT_TRUE(app_.busy_cursor.load());
}

}  // namespace
}  // namespace quob::framework
