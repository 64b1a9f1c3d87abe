#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/vcl/Persistent.h"
#include "platform/vcl/SysUtils.h"

class EComponentError : public Exception {
 public:
  using Exception::Exception;
};

// Bits of TComponentState.
enum TComponentStateMember : uint32_t {
  csLoading = 1u << 0,     // its properties are being read from a form resource; Loaded ends this
  csReading = 1u << 1,     // the reader is setting its properties right now
  csDestroying = 1u << 3,  // it is being freed: notifications must not reach back into it
  csDesigning = 1u << 4,   // a designer, not the running program, holds it
};
using TComponentState = uint32_t;

enum class TOperation { opInsert, opRemove };

class TComponent;

// Frees a component the way its owner would: the component first learns that it is going (its state,
// its free notifications, its owned components freed in reverse order of creation) while it is still
// whole, then it is deleted.
struct TComponentDeleter {
  void operator()(TComponent* component) const;
};
template <class T>
using TOwned = std::unique_ptr<T, TComponentDeleter>;

// A component has an owner that frees it, a name unique among the owner's components, a tag, and free
// notification: components that refer to each other learn when the other goes, so they drop the
// reference.
class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int index) const;
  int ComponentIndex() const;
  // The owned component of that name (case does not matter), or nullptr.
  TComponent* FindComponent(std::u16string_view name) const;

  const std::u16string& Name() const { return FName; }
  // EComponentError for a name that is not an identifier or that another component of the owner has.
  virtual void SetName(const std::u16string& name);

  intptr_t Tag = 0;

  TComponentState ComponentState() const { return FComponentState; }
  bool IsLoading() const { return (FComponentState & csLoading) != 0; }
  bool IsDestroying() const { return (FComponentState & csDestroying) != 0; }
  bool IsDesigning() const { return (FComponentState & csDesigning) != 0; }
  // Marks this component and all it owns as held by a designer (or not).
  void SetDesigning(bool designing);

  // Ownership moves: the component leaves its owner's list (without being freed) or joins this list.
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  // Frees the owned components, the last created first.
  void DestroyComponents();

  // Asks to be told (Notification with opRemove) when the component goes; works both ways.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

  // Runs once, while the component is still whole, before it is freed: overrides release what they
  // hold that needs the whole object, then call the base, which marks the component destroying, tells
  // who asked for free notification and frees the owned components.
  virtual void BeforeDestruction();
  bool DestructionStarted() const { return FDestructionStarted; }

  // The component's parent in a form resource's nesting, which may differ from its owner (a control's
  // parent control, a menu item's parent item).
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent*) {}
  // Runs after the constructor has finished: where a class that streams itself in from its form
  // resource does so.
  virtual void AfterConstruction() {}

  // Streaming: a reader marks a component before setting its properties and calls Loaded once all
  // components of the resource have them.
  void SetLoading(bool loading);
  void SetReading(bool reading);
  virtual void Loaded();

 protected:
  // Told about components joining (opInsert) or leaving (opRemove) this owner, and about components this
  // one asked free notification of. Overrides clear their references, then call the base.
  virtual void Notification(TComponent* component, TOperation operation);
  virtual void Destroying();

 private:
  void ValidateRename(const std::u16string& name) const;
  // A published field of this owner that points to the component no longer does.
  void ClearFieldOf(const TComponent* component);
  void RemoveNotification(TComponent* component);

  TComponent* FOwner = nullptr;
  std::vector<std::unique_ptr<TComponent>> FComponents;
  std::vector<TComponent*> FFreeNotifies;
  std::u16string FName;
  TComponentState FComponentState = 0;
  bool FDestructionStarted = false;
};

// Creates a component and runs its AfterConstruction. One with an owner is the owner's to free.
template <class T, class... A>
T* NewComponent(TComponent* owner, A&&... args) {
  if (!owner) throw EComponentError(u"A component made without an owner needs NewRootComponent");
  auto* component = new T(owner, std::forward<A>(args)...);
  try {
    component->AfterConstruction();
  } catch (...) {
    TComponentDeleter()(component);
    throw;
  }
  return component;
}

template <class T, class... A>
TOwned<T> NewRootComponent(A&&... args) {
  TOwned<T> component(new T(nullptr, std::forward<A>(args)...));
  component->AfterConstruction();
  return component;
}
