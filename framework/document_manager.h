// The open document windows in creation order and in activation order.
#pragma once
#include <cstddef>
#include <vector>

#include "framework/document.h"

namespace quob::framework {

//! The document lists (a mix-in of the application object).
class EDocumentManager {
 public:
  virtual ~EDocumentManager() = default;

  void AddDocument(EDocument* document);     //!< at the end of creation order, not active
  void RemoveDocument(EDocument* document);  //!< the next in activation order becomes active
  //! Makes the document the head of the activation list.
  void ActivateDocument(EDocument* document);
  EDocument* Active() const { return activation_.empty() ? nullptr : activation_.front(); }
  const std::vector<EDocument*>& Documents() const { return created_; }  //!< creation order
  //! Closes the documents the document owns, then the document; false at the first refusal.
  bool CloseWithChildren(EDocument* document, bool honour_keep_open);

  bool menus_need_rebuilding = false;

 protected:
  //! Told after a document left the lists.
  virtual void OnDocumentRemoved(EDocument*) {}
  //! Told true when the first document (not an auxiliary one) joins the empty lists, false
  //! when the last active document goes without a successor; the program enables or greys
  //! its menus by it.
  virtual void SetDocumentsExist(bool) {}

 private:
  std::vector<EDocument*> created_;
  std::vector<EDocument*> activation_;
};

}  // namespace quob::framework
