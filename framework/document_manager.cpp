// The document lists: creation order, activation order and closing with owned windows.
#include "framework/document_manager.h"

#include <algorithm>

namespace quob::framework {

namespace {
void Erase(std::vector<EDocument*>& list, EDocument* document) {
  list.erase(std::remove(list.begin(), list.end(), document), list.end());
}
}  // namespace

void EDocumentManager::AddDocument(EDocument* document) {
  if (created_.empty() && !document->IsAuxiliary()) SetDocumentsExist(true);
  created_.push_back(document);
  // A document joins the activation order at its end once some document was activated;
  // before that it enters at its own first activation.
  if (!activation_.empty()) activation_.push_back(document);
  menus_need_rebuilding = true;
}

void EDocumentManager::RemoveDocument(EDocument* document) {
  const bool was_active = Active() == document;
  Erase(created_, document);
  Erase(activation_, document);
  // The successor in activation order takes over; when the last document goes, none exist.
  if (was_active && !activation_.empty()) activation_.front()->OnActivate();
  if (created_.empty()) SetDocumentsExist(false);
  for (EDocument* d : created_)
    if (d->owner == document) d->owner = nullptr;
  menus_need_rebuilding = true;
  OnDocumentRemoved(document);
}

void EDocumentManager::ActivateDocument(EDocument* document) {
  if (Active() == document) return;
  EDocument* previous = Active();
  if (previous) previous->OnDeactivate(document);
  Erase(activation_, document);
  activation_.insert(activation_.begin(), document);
  document->OnActivate();
}

void EDocumentManager::NotifyAll(int code, long argument) {
  // A copy, so that a document that removes itself does not disturb the walk; documents
  // removed by an earlier one are skipped.
  const std::vector<EDocument*> all = created_;
  for (EDocument* d : all)
    if (std::find(created_.begin(), created_.end(), d) != created_.end()) d->Notify(code, argument);
  Refresh();
}

namespace {
bool IsTextKind(int kind) { return kind == 2 || kind == 3 || kind == 4 || kind == 5 || kind == 8; }
constexpr int kUnlistedKind = 6;
}  // namespace

EDocument* EDocumentManager::FindByKindAndKey(int kind, long key) const {
  for (EDocument* d : created_) {
    const int k = d->DocumentKind();
    if ((k == kind || (IsTextKind(k) && IsTextKind(kind))) && d->DocumentKey() == key) return d;
  }
  return nullptr;
}

std::unique_ptr<menus::WindowList> EDocumentManager::BuildWindowList() const {
  auto list = std::make_unique<menus::WindowList>();
  for (EDocument* d : created_)
    if (d->DocumentKind() != kUnlistedKind) list->Add(d->DisplayTitle(), d);
  return list;
}

bool EDocumentManager::CloseWithChildren(EDocument* document, bool honour_keep_open) {
  for (bool again = true; again;) {
    again = false;
    for (EDocument* d : created_) {
      if (d->owner != document || (honour_keep_open && d->keep_open)) continue;
      if (!CloseWithChildren(d, honour_keep_open)) return false;
      again = true;  // the list changed: walk it again
      break;
    }
  }
  // The window asked is the active one (its save prompt is over it); a document outside the
  // lists is asked without joining the activation order.
  if (std::find(created_.begin(), created_.end(), document) != created_.end()) document->Activate();
  if (!document->Close()) return false;
  RemoveDocument(document);
  return true;
}

}  // namespace quob::framework
