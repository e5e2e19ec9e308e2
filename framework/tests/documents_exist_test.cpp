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
  manager.RemoveDocument(&only);  // the successor takes over: nothing told
  EXPECT_EQ(manager.told, std::vector<bool>{true});
  manager.RemoveDocument(&second);  // the only document goes
  EXPECT_EQ(manager.told, (std::vector<bool>{true, false}));
  manager.AddDocument(&auxiliary);  // an auxiliary first document does not announce
  EXPECT_EQ(manager.told, (std::vector<bool>{true, false}));
  manager.RemoveDocument(&auxiliary);
}

}  // namespace
}  // namespace quob::framework
