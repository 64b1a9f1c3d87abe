#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/vcl/SysUtils.h"

// The root of the class library's objects.
class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  // The name the class is registered under (see TypInfo), else the language's own name for it.
  std::u16string ClassName() const;
};

template <class Signature>
class TMethod;

// A method pointer: an object and one of its member functions. Two method pointers are equal when they name
// the same member of the same object, so callbacks can be found and removed by the method that was added.
template <class R, class... Args>
class TMethod<R(Args...)> {
 public:
  using TCode = R (*)(void* data, Args... args);

  TMethod() = default;

  template <auto Member, class C>
  static TMethod Of(C* object) {
    return TMethod(&Call<Member, C>, object);
  }

  explicit operator bool() const { return Code != nullptr; }
  R operator()(Args... args) const { return Code(Data, std::forward<Args>(args)...); }
  bool operator==(const TMethod&) const = default;

  // The object the method is called on: events that point into a component are cleared with it.
  void* Object() const { return Data; }

 private:
  TMethod(TCode code, void* data) : Code(code), Data(data) {}

  // One instance of this function exists per member, so its address identifies the member.
  template <auto Member, class C>
  static R Call(void* data, Args... args) {
    return (static_cast<C*>(data)->*Member)(std::forward<Args>(args)...);
  }

  TCode Code = nullptr;
  void* Data = nullptr;
};

using TNotifyEvent = TMethod<void(TObject* sender)>;

class EComponentError : public Exception {
 public:
  using Exception::Exception;
};
class EStringListError : public Exception {
 public:
  using Exception::Exception;
};

// An object whose published properties can be copied from another object and streamed.
class TPersistent : public TObject {
 public:
  // Copies the source's state; a class that cannot take it lets the source try (AssignTo), and when
  // neither knows how, EConvertError names both classes.
  virtual void Assign(const TPersistent* source);

 protected:
  virtual void AssignTo(TPersistent* destination) const;
};

// Bits of TComponentState.
enum TComponentStateMember : uint32_t {
  csLoading = 1u << 0,  // its properties are being read from a form resource; Loaded ends this
  csReading = 1u << 1,  // the reader is setting its properties right now
  csWriting = 1u << 2,
  csDestroying = 1u << 3,  // it is being freed: notifications must not reach back into it
  csDesigning = 1u << 4,   // a designer, not the running program, holds it
  csAncestor = 1u << 5,
  csUpdating = 1u << 6,
  csFixups = 1u << 7,
  csFreeNotification = 1u << 8,
  csInline = 1u << 9,
  csDesignInstance = 1u << 10,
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

enum TDuplicates { dupIgnore, dupAccept, dupError };

// A list of strings, each with an optional object pointer (not owned), sorted on demand.
class TStringList : public TPersistent {
 public:
  TStringList() = default;

  int Count() const { return static_cast<int>(FItems.size()); }
  // EStringListError for an index outside 0..Count-1.
  const std::u16string& Strings(int index) const;
  void SetStrings(int index, const std::u16string& text);
  TObject* Objects(int index) const;
  void SetObjects(int index, TObject* object);

  // Sorted lists place the text by order and honour Duplicates; returns where it went (-1 when ignored).
  int Add(const std::u16string& text, TObject* object = nullptr);
  // EStringListError on a sorted list.
  void Insert(int index, const std::u16string& text, TObject* object = nullptr);
  void Delete(int index);
  void Clear();
  void Exchange(int a, int b);
  int IndexOf(std::u16string_view text) const;
  int IndexOfObject(const TObject* object) const;
  // Binary search of a sorted list: true when found; index is where it is or would go.
  bool Find(std::u16string_view text, int& index) const;

  bool Sorted() const { return FSorted; }
  void SetSorted(bool sorted);
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool caseSensitive);
  TDuplicates Duplicates = dupIgnore;
  void Sort();
  void CustomSort(const std::function<int(const TStringList& list, int a, int b)>& compare);

  // The strings, each followed by a line break; setting splits at CR, LF or CR LF.
  std::u16string Text() const;
  void SetText(std::u16string_view text);
  // "name=value" entries.
  std::u16string Names(int index) const;
  std::u16string Values(std::u16string_view name) const;
  int IndexOfName(std::u16string_view name) const;

  void BeginUpdate();
  void EndUpdate();
  TNotifyEvent OnChanging;
  TNotifyEvent OnChange;

  void Assign(const TPersistent* source) override;

 private:
  struct TItem {
    std::u16string Text;
    TObject* Object = nullptr;
  };

  int Compare(std::u16string_view a, std::u16string_view b) const;
  void CheckIndex(int index, int limit) const;
  void Changing();
  void Changed();

  std::vector<TItem> FItems;
  bool FSorted = false;
  bool FCaseSensitive = false;
  int FUpdateCount = 0;
};
