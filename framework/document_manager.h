// The open document windows in creation order and in activation order.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "framework/document.h"
#include "framework/menus/window_list.h"

namespace quob::framework {

//! The document lists (a mix-in of the application object).
class EDocumentManager {
 public:
  virtual ~EDocumentManager() = default;

  //! At the end of creation order, not active (at the end of activation order once a
  //! document was activated).
  void AddDocument(EDocument* document);
  void RemoveDocument(EDocument* document);  //!< the next in activation order becomes active
  //! Deactivates the active document and makes this one the head of the activation list,
  //! running its activation; nothing when it is active already.
  void ActivateDocument(EDocument* document);
  EDocument* Active() const { return activation_.empty() ? nullptr : activation_.front(); }
  const std::vector<EDocument*>& Documents() const { return created_; }  //!< creation order
  //! Closes the documents the document owns, then activates the document and closes it;
  //! false at the first refusal.
  bool CloseWithChildren(EDocument* document, bool honour_keep_open);

  //! Gives the code and argument to every document in creation order (a document may
  //! remove itself meanwhile), then Refresh.
  void NotifyAll(int code, long argument);
  //! The first document in creation order of the kind (the text kinds 2, 3, 4, 5 and 8 count
  //! as one) with the key; null when there is none.
  EDocument* FindByKindAndKey(int kind, long key) const;
  //! The windows in creation order with their titles, without those of kind 6.
  std::unique_ptr<menus::WindowList> BuildWindowList() const;
  //! After every update of all documents; nothing by default.
  virtual void Refresh() {}

  bool menus_need_rebuilding = false;

 protected:
  //! Told after a document left the lists.
  virtual void OnDocumentRemoved(EDocument*) {}
  //! Told true when the first document (not an auxiliary one) joins the empty lists, false
  //! when the last document goes; the program enables or greys its menus by it.
  virtual void SetDocumentsExist(bool) {}

 private:
  std::vector<EDocument*> created_;
  std::vector<EDocument*> activation_;
};

}  // namespace quob::framework
