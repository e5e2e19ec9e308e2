// The document manager tells the program when the first document comes and the last goes.
#include <gtest/gtest.h>

#include <vector>

#include "framework/document.h"
#include "framework/document_manager.h"

namespace quob::framework {
namespace {

// The document manager's announcements of whether documents exist.
struct AnnouncingManager : EDocumentManager {
  void SetDocumentsExist(bool exist) override { told.push_back(exist); }
  std::vector<bool> told;
};

TEST(DocumentsExist, FirstAndLastDocumentsAreAnnounced) {
  AnnouncingManager manager;
  EDocument only, second, auxiliary(true);
  manager.AddDocument(&only);
  manager.AddDocument(&second);  // not the first: nothing told
  manager.ActivateDocument(&only);
  manager.ActivateDocument(&second);
  manager.RemoveDocument(&second);  // the successor takes over: nothing told
  EXPECT_EQ(manager.Active(), &only);
  EXPECT_EQ(manager.told, std::vector<bool>{true});
  manager.RemoveDocument(&only);  // the only document goes
  EXPECT_EQ(manager.told, (std::vector<bool>{true, false}));
  manager.AddDocument(&auxiliary);  // an auxiliary first document does not announce
  EXPECT_EQ(manager.told, (std::vector<bool>{true, false}));
  manager.RemoveDocument(&auxiliary);
}

}  // namespace
}  // namespace quob::framework

namespace quob::framework {
namespace {

struct KindDocument : EDocument {
  KindDocument(int k, long y, const char* title) : kind(k), key(y) { SetTitle(title); }
  int DocumentKind() const override { return kind; }
  long DocumentKey() const override { return key; }
  void Notify(int code, long argument) override {
    seen.push_back(code + argument);
    if (remove_on_notify) manager->RemoveDocument(remove_on_notify);
  }
  int kind;
  long key;
  std::vector<long> seen;
  EDocumentManager* manager = nullptr;
  EDocument* remove_on_notify = nullptr;
};

TEST(DocumentLookUp, KindsKeysAndTheWindowList) {
  EDocumentManager manager;
  KindDocument program(2, 0, "Program1"), output(4, 0, "Output"), graph(6, 0, "Graph"), data(9, 7, "data.qdf");
  for (EDocument* d : {static_cast<EDocument*>(&program), static_cast<EDocument*>(&output),
                       static_cast<EDocument*>(&graph), static_cast<EDocument*>(&data)})
    manager.AddDocument(d);
  const struct {
    int kind;
    long key;
    EDocument* found;
  } cases[] = {{2, 0, &program}, {4, 0, &program}, {8, 0, &program},  // the text kinds are one family
               {6, 0, &graph},   {9, 7, &data},    {9, 8, nullptr},   {7, 0, nullptr}};
  for (const auto& c : cases) EXPECT_EQ(manager.FindByKindAndKey(c.kind, c.key), c.found) << c.kind << " " << c.key;
  const auto list = manager.BuildWindowList();
  ASSERT_EQ(list->Count(), 3);  // kind 6 is never listed
  EXPECT_EQ(list->Entry(0).title, "Program1");
  EXPECT_EQ(list->Entry(2).document, &data);
  EXPECT_EQ(list->KeyAt(2), 2u);
  // A notification reaches every document, even when one removes another meanwhile.
  program.manager = &manager;
  program.remove_on_notify = &program;
  manager.NotifyAll(1027, 1);
  EXPECT_EQ(program.seen, std::vector<long>{1028});
  EXPECT_EQ(data.seen, std::vector<long>{1028});
  EXPECT_EQ(manager.Documents().size(), 3u);
  for (EDocument* d : std::vector<EDocument*>(manager.Documents())) manager.RemoveDocument(d);
}

}  // namespace
}  // namespace quob::framework
