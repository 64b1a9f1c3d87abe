/*
 * Keeps the ownership tree of components and the links through which they learn of each other's
 * destruction. An owner holds its components in FComponents and frees them last to first. Free
 * notification links are recorded on both sides, so either component may go first.
 * TComponentDeleter runs BeforeDestruction, which marks the subtree, tells the linked components
 * and frees the owned ones; the destructor then finishes and detaches from the owner.
 */
#include "platform/vcl/Component.h"

#include <algorithm>

#include "platform/vcl/TypInfo.h"

void TComponentDeleter::operator()(TComponent* component) const {
  if (!component) return;
  // Called while the object still has its full type, so virtual calls reach the derived overrides;
  // inside the base destructor they no longer would.
  if (!component->DestructionStarted()) component->BeforeDestruction();
  delete component;
}

namespace {

// Accepts ASCII letters, digits and underscores, with no digit in front: "Edit1" and "_1" pass,
// "1Edit" and the empty name fail.
bool IsValidIdent(std::u16string_view name) {
  auto letter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; };
  if (name.empty() || !letter(name[0])) return false;
  return std::all_of(name.begin(), name.end(), [&](char16_t c) { return letter(c) || (c >= u'0' && c <= u'9'); });
}

}  // namespace

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Freed without the deleter: what the base can still do, it does now.
  if (!FDestructionStarted) TComponent::BeforeDestruction();
  // Catches components inserted since BeforeDestruction emptied the list.
  DestroyComponents();
  // Makes the owner release its unique_ptr, which would otherwise delete this object a second
  // time. When the owner itself does the freeing, FOwner is already null here.
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::BeforeDestruction() {
  if (FDestructionStarted) return;
  // Set before anything is told, so a call that comes back here during the notifications returns
  // at once.
  FDestructionStarted = true;
  Destroying();
  // Takes links from the back until none is left instead of iterating, because a notified
  // component may change the list. The link is removed on both sides before the other component
  // hears of the removal.
  while (!FFreeNotifies.empty()) {
    TComponent* other = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    other->RemoveNotification(this);
    other->Notification(this, TOperation::opRemove);
  }
  DestroyComponents();
}

void TComponent::Destroying() {
  if (IsDestroying()) return;
  FComponentState |= csDestroying;
  for (const auto& component : FComponents) component->Destroying();
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount())
    throw EComponentError(u"List index out of bounds (" + IntToStr(index) + u")");
  return FComponents[index].get();
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  for (int i = 0; i < FOwner->ComponentCount(); ++i) {
    if (FOwner->FComponents[i].get() == this) return i;
  }
  return -1;
}

TComponent* TComponent::FindComponent(std::u16string_view name) const {
  if (name.empty()) return nullptr;
  for (const auto& component : FComponents) {
    if (SameText(component->FName, name)) return component.get();
  }
  return nullptr;
}

void TComponent::ValidateRename(const std::u16string& name) const {
  if (!name.empty() && !IsValidIdent(name)) throw EComponentError(u"'" + name + u"' is not a valid component name");
  // A name that differs from the present one just in case is let through; "button1" to "Button1"
  // would otherwise find the component itself and be refused as a duplicate.
  if (!FOwner || SameText(name, FName)) return;
  if (FOwner->FindComponent(name)) throw EComponentError(u"A component named " + name + u" already exists");
}

void TComponent::SetName(const std::u16string& name) {
  if (name == FName) return;
  ValidateRename(name);
  FName = name;
}

void TComponent::SetDesigning(bool designing) {
  FComponentState = designing ? FComponentState | csDesigning : FComponentState & ~csDesigning;
  for (const auto& component : FComponents) component->SetDesigning(designing);
}

void TComponent::SetLoading(bool loading) {
  FComponentState = loading ? FComponentState | csLoading : FComponentState & ~csLoading;
}

void TComponent::SetReading(bool reading) {
  FComponentState = reading ? FComponentState | csReading : FComponentState & ~csReading;
}

void TComponent::Loaded() { FComponentState &= ~csLoading; }

void TComponent::InsertComponent(TComponent* component) {
  if (component->FOwner == this) return;
  // Checked before the old owner is left, so a name clash throws with the component still where it
  // was.
  if (!component->FName.empty() && FindComponent(component->FName)) {
    throw EComponentError(u"A component named " + component->FName + u" already exists");
  }
  // The old owner must release its unique_ptr first, or two owners would each delete the
  // component.
  if (component->FOwner) component->FOwner->RemoveComponent(component);
  FComponents.emplace_back(component);
  component->FOwner = this;
  Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  auto it = std::find_if(FComponents.begin(), FComponents.end(), [&](const auto& c) { return c.get() == component; });
  if (it == FComponents.end()) return;
  // An owner that is being destroyed skips the announcement but still detaches the component.
  if (!IsDestroying()) Notification(component, TOperation::opRemove);
  // Notification may have moved things around; look again before letting go.
  it = std::find_if(FComponents.begin(), FComponents.end(), [&](const auto& c) { return c.get() == component; });
  if (it == FComponents.end()) return;
  // Released before the erase, since erasing a filled unique_ptr would delete the component; from
  // here on it has no owner to free it.
  it->release();
  FComponents.erase(it);
  component->FOwner = nullptr;
  ClearFieldOf(component);
}

// Finds the field by the component's name in the class info of the owner's run-time type and has
// it cleared. An unnamed component, or an owner without class info or such a field, changes
// nothing.
void TComponent::ClearFieldOf(const TComponent* component) {
  if (component->FName.empty()) return;
  const TClassInfo* info = ClassInfoOf(typeid(*this));
  if (const TFieldInfo* field = info ? info->FindField(component->FName) : nullptr) field->Clear(this, component);
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    // Leaves the list and loses its owner before it is deleted, so its destructor does not come
    // back to RemoveComponent. Reading the list afresh each round copes with components that free
    // their siblings.
    TComponent* last = FComponents.back().release();
    FComponents.pop_back();
    last->FOwner = nullptr;
    TComponentDeleter()(last);
  }
}

void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  // Registering the same pair again adds no second entry on either side.
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end()) {
    FFreeNotifies.push_back(component);
  }
  auto& theirs = component->FFreeNotifies;
  if (std::find(theirs.begin(), theirs.end(), this) == theirs.end()) theirs.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  if (!component) return;
  RemoveNotification(component);
  component->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* component) { std::erase(FFreeNotifies, component); }

void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == TOperation::opRemove && component) RemoveFreeNotification(component);
  // Once destruction has begun, news is no longer passed down to the owned components.
  if (IsDestroying()) return;
  // A copy: an owned component may free others while it is told.
  std::vector<TComponent*> owned;
  owned.reserve(FComponents.size());
  for (const auto& c : FComponents) owned.push_back(c.get());
  for (TComponent* c : owned) {
    if (c != component) c->Notification(component, operation);
  }
}
