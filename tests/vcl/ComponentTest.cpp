/*
 * Exercises component ownership, free notifications, naming, the loading and designing states, and
 * the error raised by assigning between unrelated classes. Components are made under an owner and
 * die through TComponentDeleter or when a root goes out of scope, so the raw pointers returned by
 * NewComponent own nothing and dangle after that. Two helpers make the hidden effects visible: one
 * writes to a shared log as it dies, the other keeps a pointer that has to be nulled when its
 * target goes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/Classes.h"

namespace {

// Records its destruction and whether it was marked as destroying by then.
class TProbe : public TComponent {
 public:
  TProbe(TComponent* owner, std::vector<std::u16string>* log, std::u16string name) : TComponent(owner), FLog(log) {
    SetName(name);
  }
  ~TProbe() override {
    // A trailing + means the destroying mark was already set when this destructor ran. The log is
    // borrowed and must outlive the component; a null log turns recording off.
    if (FLog) FLog->push_back(Name() + (IsDestroying() ? u"+" : u""));
  }

 private:
  std::vector<std::u16string>* FLog;
};

// Holds a reference to another component and drops it when that one goes.
class THolder : public TComponent {
 public:
  using TComponent::TComponent;
  TComponent* Target = nullptr;
  void SetTarget(TComponent* target) {
    // Withdrawing from the old target first keeps it from later notifying a holder that no longer
    // refers to it.
    if (Target) Target->RemoveFreeNotification(this);
    Target = target;
    if (Target) Target->FreeNotification(this);
  }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    // The call can also arrive for components other than the target, such as siblings under the
    // same owner, so the pointer is compared before it is cleared.
    if (operation == TOperation::opRemove && component == Target) Target = nullptr;
    TComponent::Notification(component, operation);
  }
};

TEST(Component, OwnerFreesItsComponentsLastCreatedFirstWhileMarkedDestroying) {
  // Declared outside the inner block so that it is still alive when the owner dies at the closing
  // brace and fills it.
  std::vector<std::u16string> log;
  {
    auto owner = NewRootComponent<TProbe>(&log, u"Owner");
    NewComponent<TProbe>(owner.get(), &log, u"A");
    auto* b = NewComponent<TProbe>(owner.get(), &log, u"B");
    NewComponent<TProbe>(b, &log, u"B1");
    NewComponent<TProbe>(owner.get(), &log, u"C");
    EXPECT_EQ(owner->ComponentCount(), 3);
    EXPECT_EQ(owner->FindComponent(u"b"), b);
    EXPECT_EQ(b->ComponentIndex(), 1);
  }
  // Reverse creation order gives C, B, A, with B1 just ahead of its owner B. A derived destructor
  // body runs before the base destructor, so B1 preceding B shows that owned components are freed
  // before their owner's destructor starts.
  EXPECT_EQ(log, (std::vector<std::u16string>{u"C+", u"B1+", u"B+", u"A+", u"Owner+"}));
}

TEST(Component, FreeingAnOwnedComponentTakesItOutOfItsOwner) {
  auto owner = NewRootComponent<TComponent>();
  auto* a = NewComponent<TComponent>(owner.get());
  auto* b = NewComponent<TComponent>(owner.get());
  TComponentDeleter()(a);
  ASSERT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(owner->Components(0), b);
  EXPECT_THROW(owner->Components(1), EComponentError);
}

TEST(Component, FreeNotificationClearsReferencesEitherWay) {
  auto forms = NewRootComponent<TComponent>();
  auto modules = NewRootComponent<TComponent>();
  auto* holder = NewComponent<THolder>(forms.get());
  auto* target = NewComponent<TComponent>(modules.get());
  holder->SetTarget(target);
  TComponentDeleter()(target);
  EXPECT_EQ(holder->Target, nullptr);

  // The holder going first leaves the target with nothing pointing back at it.
  auto* second = NewComponent<TComponent>(modules.get());
  holder->SetTarget(second);
  TComponentDeleter()(holder);
  // This would notify a dead holder if freeing the holder had not also ended its registration with
  // this target.
  TComponentDeleter()(second);
  EXPECT_EQ(modules->ComponentCount(), 0);
}

TEST(Component, SiblingsHearOfComponentsLeavingTheirOwner) {
  auto owner = NewRootComponent<TComponent>();
  auto* holder = NewComponent<THolder>(owner.get());
  auto* sibling = NewComponent<TComponent>(owner.get());
  holder->Target = sibling;  // no free notification asked: the owner's broadcast still tells the holder
  TComponentDeleter()(sibling);
  EXPECT_EQ(holder->Target, nullptr);
}

TEST(Component, NamesAreIdentifiersUniqueInTheOwnerWhateverTheCase) {
  auto owner = NewRootComponent<TComponent>();
  auto* a = NewComponent<TComponent>(owner.get());
  a->SetName(u"Knob");
  auto* b = NewComponent<TComponent>(owner.get());
  EXPECT_THROW(b->SetName(u"KNOB"), EComponentError);
  // The refused names are a leading digit, a hyphen, a space and a letter outside ASCII. The first
  // character is printed as a number to tell the cases apart.
  for (const char16_t* bad : {u"1st", u"a-b", u"a b", u"\u00e9"})
    EXPECT_THROW(b->SetName(bad), EComponentError) << int(bad[0]);
  b->SetName(u"_Knob2");
  a->SetName(u"knob");  // its own name in another case is no clash
  EXPECT_EQ(owner->FindComponent(u"KNOB"), a);
  EXPECT_EQ(owner->FindComponent(u""), nullptr);
}

TEST(Component, OwnershipMovesBetweenOwners) {
  auto first = NewRootComponent<TComponent>();
  auto second = NewRootComponent<TComponent>();
  auto* moving = NewComponent<TComponent>(first.get());
  moving->SetName(u"Moving");
  second->InsertComponent(moving);
  EXPECT_EQ(moving->Owner(), second.get());
  EXPECT_EQ(first->ComponentCount(), 0);
  auto* clash = NewComponent<TComponent>(first.get());
  clash->SetName(u"Moving");
  // The moved component already holds this name in the second owner. The refused insertion must
  // leave the component where it was, not between two owners.
  EXPECT_THROW(second->InsertComponent(clash), EComponentError);
  EXPECT_EQ(clash->Owner(), first.get());
}

TEST(Component, StatesForLoadingAndDesigning) {
  auto owner = NewRootComponent<TComponent>();
  auto* child = NewComponent<TComponent>(owner.get());
  owner->SetDesigning(true);
  // The child existed before the flag was set, so setting it on the owner has to reach components
  // already owned.
  EXPECT_TRUE(child->IsDesigning());
  child->SetLoading(true);
  EXPECT_TRUE(child->IsLoading());
  child->Loaded();
  EXPECT_FALSE(child->IsLoading());
  EXPECT_EQ(child->ComponentState(), TComponentState{csDesigning});
}

TEST(Persistent, AssigningUnrelatedClassesNamesBoth) {
  auto component = NewRootComponent<TComponent>();
  TStringList list;
  try {
    list.Assign(component.get());
    FAIL();
  } catch (const EConvertError& e) {
    // The message names the source class first and the destination second.
    EXPECT_EQ(e.Message(), u"Cannot assign a TComponent to a TStringList");
  }
}

}  // namespace
