/*
 * Loads component trees from resource text and checks the result, the reported errors and that
 * failures leave no components behind. Classes are registered once with their properties and event
 * methods; ReadComponentText then creates the components, sets properties by name, resolves
 * references and calls Loaded when everything is set. The component class used throughout counts
 * its live instances, which exposes leaks after each test, and clamps its value to a range, which
 * exposes properties set in the wrong order. References to other roots may stay unresolved until
 * that root is read.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/vcl/FormResources.h"
#include "platform/vcl/TypInfo.h"

namespace {

// Counts constructed minus destroyed ranges. It is shared by the tests, so each one must bring it
// back to 0.
int LiveRanges = 0;

class TTestSub : public TPersistent {
 public:
  int32_t Left = 0;
};

enum TTestStyle { stPlain, stRound };

// A value kept inside a range, so that the order in which a resource sets them shows.
class TTestRange : public TComponent {
 public:
  explicit TTestRange(TComponent* owner) : TComponent(owner) { ++LiveRanges; }
  ~TTestRange() override { --LiveRanges; }

  int32_t Min = 0, Max = 0, Value = 0;
  // Raising the upper bound to at least Min keeps std::clamp defined, since it requires low <=
  // high. With Min and Max still 0, setting 768 stores 0, so a value applied before its limits is
  // lost.
  void SetValue(int32_t value) { Value = std::clamp(value, Min, std::max(Min, Max)); }
  float Ratio = 0;
  std::u16string Caption;
  TTestStyle Style = stPlain;
  uint32_t Options = 0;
  TNotifyEvent OnChange;
  std::vector<uint8_t> Data;
  TTestSub Sub;
  TComponent* Buddy = nullptr;
  void SetBuddy(TComponent* buddy) {
    Buddy = buddy;
    // Asking for the notification is what lets Notification clear Buddy when that component
    // belongs to another root.
    if (buddy) buddy->FreeNotification(this);
  }
  TComponent* Parent = nullptr;
  int LoadedCalls = 0;
  // -1 means Loaded has not run. This and the next field capture the state at that moment, so that
  // a call made too early shows up.
  int32_t ValueWhenLoaded = -1;
  bool BuddyWhenLoaded = false;

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override { return Parent; }
  void SetParentComponent(TComponent* parent) override { Parent = parent; }
  void Loaded() override {
    // The base class runs first; it is what ends the loading state.
    TComponent::Loaded();
    ++LoadedCalls;
    ValueWhenLoaded = Value;
    BuddyWhenLoaded = Buddy != nullptr;
  }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    if (operation == TOperation::opRemove && component == Buddy) Buddy = nullptr;
    TComponent::Notification(component, operation);
  }
};

class TTestForm : public TComponent {
 public:
  using TComponent::TComponent;
  int Changes = 0;
  int LoadedCalls = 0;
  void Changed(TObject*) { ++Changes; }
  // The extra bool& parameter keeps this method from fitting TNotifyEvent, which the table of bad
  // input relies on.
  void Idle(TObject*, bool&) {}
  void Loaded() override {
    TComponent::Loaded();
    ++LoadedCalls;
  }
};

class TTestModule : public TTestForm {
 public:
  using TTestForm::TTestForm;
};

void RegisterTestClasses() {
  // The registry outlives a single test while SetUp runs before each one, so a second registration
  // has to be skipped.
  if (IsClassRegistered<TTestRange>()) return;
  RegisterClass<TTestSub>(u"TTestSub")
      .Property(
          u"Left", [](const TTestSub* s) { return s->Left; }, [](TTestSub* s, int32_t v) { s->Left = v; }, 0);
  // The last argument of a property is its stream default; Max, for one, has none. Value goes
  // through SetValue so that clamping applies during loading. The names listed for Style and
  // Options follow the numeric order: stRound is 1, and opA and opC are bits 0 and 2. Sub is
  // reached by address and its properties by dotted names such as Sub.Left.
  RegisterClass<TTestRange, TComponent>(u"TTestRange")
      .Property(
          u"Min", [](const TTestRange* r) { return r->Min; }, [](TTestRange* r, int32_t v) { r->Min = v; }, 0)
      .Property(
          u"Max", [](const TTestRange* r) { return r->Max; }, [](TTestRange* r, int32_t v) { r->Max = v; })
      .Property(
          u"Value", [](const TTestRange* r) { return r->Value; }, &TTestRange::SetValue, 0)
      .Property(
          u"Ratio", [](const TTestRange* r) { return r->Ratio; }, [](TTestRange* r, float v) { r->Ratio = v; })
      .Property(
          u"Caption", [](const TTestRange* r) { return r->Caption; },
          [](TTestRange* r, std::u16string v) { r->Caption = std::move(v); }, std::u16string())
      .Enum(
          u"Style", [](const TTestRange* r) { return r->Style; }, [](TTestRange* r, TTestStyle v) { r->Style = v; },
          {u"stPlain", u"stRound"}, stPlain)
      .SetOf(
          u"Options", [](const TTestRange* r) { return r->Options; }, [](TTestRange* r, uint32_t v) { r->Options = v; },
          {u"opA", u"opB", u"opC"}, 0u)
      .Property(
          u"OnChange", [](const TTestRange* r) { return r->OnChange; },
          [](TTestRange* r, TNotifyEvent v) { r->OnChange = v; })
      .Property(
          u"Data", [](const TTestRange* r) { return r->Data; },
          [](TTestRange* r, std::vector<uint8_t> v) { r->Data = v; })
      .Property(
          u"Buddy", [](const TTestRange* r) { return r->Buddy; }, &TTestRange::SetBuddy)
      .Object(u"Sub", [](TTestRange* r) { return &r->Sub; });
  // Only methods registered here can be named by an event property in a resource; they are looked
  // up on the root being read.
  RegisterClass<TTestForm, TComponent>(u"TTestForm")
      .Method<&TTestForm::Changed>(u"Changed")
      .Method<&TTestForm::Idle>(u"Idle");
  // Naming TTestForm as the base makes its registered methods available to the module as well.
  RegisterClass<TTestModule, TTestForm>(u"TTestModule");
}

// Covers the syntax in one resource. In Caption, a doubled quote stands for one quote, #13 is a
// carriage return and + joins the next line, giving it's, a carriage return and xy. Buddy names a
// component defined further down, so it cannot be resolved on the spot. Blanks, line breaks and
// letter case inside the braces of Data do not matter. Inner gets a limit of $400, which is 1024,
// so that 768 passes the clamp.
constexpr std::string_view Form = R"(object Form1: TTestForm
  Tag = 7
  object Outer: TTestRange
    Min = 10
    Max = 20
    Value = 15
    Caption = 'it''s'#13'x' +
      'y'
    // a single-precision value, taken from its digits
    Ratio = 0.8
    Style = stRound
    Options = [opA, opC]
    OnChange = Changed
    Buddy = Inner
    Data = {
      00 FF
      1a}
    Sub.Left = -4
    object Inner: TTestRange
      Max = $400
      Value = 768
    end
  end
end
)";

// A form whose components nest `levels` deep, each inside the one before, one line each after the root's.
std::string NestedResource(int levels) {
  std::string text = "object F: TTestForm\n";
  for (int i = 0; i < levels; ++i) text += "object A" + std::to_string(i) + ": TTestRange\n";
  // One more end than levels, because the root needs its own.
  for (int i = 0; i <= levels; ++i) text += "end\n";
  return text;
}

class FormResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestClasses(); }
  // Runs after the test body, whose local forms have already been destroyed with their components.
  void TearDown() override { EXPECT_EQ(LiveRanges, 0); }
};

TEST_F(FormResourcesTest, BuildsNestedComponentsAndSetsPropertiesInStreamingOrder) {
  auto form = NewRootComponent<TTestForm>();
  ReadComponentText(*form, u"TTestForm", Form);
  EXPECT_EQ(form->Name(), u"Form1");
  EXPECT_EQ(form->Tag, 7);
  // Both ranges belong to the form although Inner is nested in Outer: nesting in the text sets the
  // parent, not the owner.
  ASSERT_EQ(form->ComponentCount(), 2);
  auto* outer = dynamic_cast<TTestRange*>(form->FindComponent(u"Outer"));
  auto* inner = dynamic_cast<TTestRange*>(form->FindComponent(u"Inner"));
  ASSERT_TRUE(outer && inner);
  EXPECT_EQ(outer->Value, 15);
  // Would be 0 if Value had been set while Max was still 0.
  EXPECT_EQ(inner->Value, 768);
  EXPECT_EQ(outer->Parent, form.get());
  EXPECT_EQ(inner->Parent, outer);
  EXPECT_EQ(inner->Owner(), form.get());
  EXPECT_EQ(outer->Caption, u"it's\rxy");
  EXPECT_EQ(outer->Ratio, 0.8f);
  EXPECT_EQ(outer->Style, stRound);
  EXPECT_EQ(outer->Options, 0b101u);
  EXPECT_EQ(outer->Data, (std::vector<uint8_t>{0x00, 0xFF, 0x1A}));
  EXPECT_EQ(outer->Sub.Left, -4);
  EXPECT_EQ(outer->Buddy, inner);
  ASSERT_TRUE(outer->OnChange);
  // Fires the event to prove that the name Changed was bound to this very form.
  outer->OnChange(outer);
  EXPECT_EQ(form->Changes, 1);
}

TEST_F(FormResourcesTest, LoadedRunsOnceForEachComponentAfterAllProperties) {
  auto form = NewRootComponent<TTestForm>();
  ReadComponentText(*form, u"TTestForm", Form);
  EXPECT_EQ(form->LoadedCalls, 1);
  EXPECT_FALSE(form->IsLoading());
  for (const char16_t* name : {u"Outer", u"Inner"}) {
    auto* range = static_cast<TTestRange*>(form->FindComponent(name));
    EXPECT_EQ(range->LoadedCalls, 1) << int(name[0]);
    // Equal values show that Value was already final when Loaded ran; an earlier call would have
    // captured something else.
    EXPECT_EQ(range->ValueWhenLoaded, range->Value);
    EXPECT_FALSE(range->IsLoading());
  }
  // Inner comes after this reference in the text, so references must be resolved before the first
  // Loaded call.
  EXPECT_TRUE(static_cast<TTestRange*>(form->FindComponent(u"Outer"))->BuddyWhenLoaded);
}

TEST_F(FormResourcesTest, PublishedPropertiesKnowTheirStreamDefaults) {
  auto form = NewRootComponent<TTestForm>();
  auto* range = NewComponent<TTestRange>(form.get());
  EXPECT_TRUE(IsDefaultPropValue(*range, u"Min"));
  EXPECT_FALSE(IsDefaultPropValue(*range, u"Max"));  // no default: always written
  EXPECT_TRUE(IsDefaultPropValue(*range, u"Style"));
  range->Style = stRound;
  range->Options = 0b10;
  EXPECT_FALSE(IsDefaultPropValue(*range, u"Style"));
  EXPECT_EQ(GetPropValue(*range, u"Style").Text, u"stRound");
  // 0b10 is bit 1, the second name in the registered list.
  EXPECT_EQ(GetPropValue(*range, u"Options").Members, std::vector<std::u16string>{u"opB"});
  EXPECT_EQ(GetPropValue(*range, u"Sub.Left").Integer, 0);
  EXPECT_THROW(GetPropValue(*range, u"Nothing"), EConvertError);
  // The inherited table comes first.
  EXPECT_EQ(ClassInfoOf(typeid(TTestRange))->AllProperties().front()->Name, u"Tag");
  EXPECT_EQ(range->ClassName(), u"TTestRange");
}

TEST_F(FormResourcesTest, BadInputNamesResourceLineAndProblemAndLeavesNothingBehind) {
  struct TCase {
    std::string Text;
    int Line;
    std::u16string Problem;
  };
  const std::string head = "object Form1: TTestForm\n  object A: TTestRange\n";
  const TCase cases[] = {
      {head + "  end\n  object B: TNoSuchClass\n  end\nend\n", 4, u"Class TNoSuchClass not found"},
      {head + "    Bogus = 1\n  end\nend\n", 3, u"Property Bogus does not exist in TTestRange"},
      {head + "    Sub.Right = 1\n  end\nend\n", 3, u"Property Right does not exist in TTestSub"},
      {head + "    Min 10\n  end\nend\n", 3, u"'=' expected"},
      {head + "    Caption = 'open\n  end\nend\n", 3, u"unterminated string"},
      {head + "    Min = 'ten'\n  end\nend\n", 3, u"Invalid property value: an integer expected"},
      {head + "    Min = 99999999999\n  end\nend\n", 3, u"Integer 99999999999 is out of the property's range"},
      {head + "    Min = $1FF000000\n  end\nend\n", 3, u"Integer 8573157376 is out of the property's range"},
      {head + "    Style = stSquare\n  end\nend\n", 3, u"Invalid property value: stSquare"},
      {head + "    Options = [opA, opZ]\n  end\nend\n", 3, u"Invalid property value: opZ"},
      {head + "    OnChange = Missing\n  end\nend\n", 3, u"Method Missing not found"},
      {head + "    OnChange = Idle\n  end\nend\n", 3, u"Method Idle does not fit the event"},
      {head + "    Buddy = Ghost\n  end\nend\n", 3, u"Component Ghost not found"},
      {head + "    Data = {0F1}\n  end\nend\n", 3, u"odd number of hexadecimal digits"},
      {head + "  end\n  object A: TTestRange\n  end\nend\n", 4, u"A component named A already exists"},
      {head + "  end\n", 4, u"'end' expected"},
      {head + "  end\nend\nend\n", 5, u"text after the final end"},
      {"object Form1: TTestRange\nend\n", 1, u"Class TTestRange does not fit the root TTestForm"},
      {NestedResource(65), 66, u"components nested too deeply"},
  };
  for (const TCase& c : cases) {
    auto form = NewRootComponent<TTestForm>();
    try {
      ReadComponentText(*form, u"Broken.res", c.Text);
      ADD_FAILURE() << c.Text;
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Resource(), u"Broken.res");
      EXPECT_EQ(e.Line(), c.Line) << c.Text;
      EXPECT_EQ(e.Problem(), c.Problem) << c.Text;
      EXPECT_EQ(e.Message(), u"Broken.res(" + IntToStr(c.Line) + u"): " + c.Problem);
    }
    // Checked while the form is still alive: the reader itself must have freed what it had
    // created, not the form's destructor.
    EXPECT_EQ(form->ComponentCount(), 0) << c.Text;
    EXPECT_EQ(LiveRanges, 0) << c.Text;
    // The root was passed in and survives the failure, so its loading state has to be ended too.
    EXPECT_FALSE(form->IsLoading());
  }
}

// A writer of 32-bit values writes eight hexadecimal digits for the bit pattern: $FF000000 is the
// negative Integer, and a longer number stays the number it reads as.
TEST_F(FormResourcesTest, EightHexadecimalDigitsAreA32BitPattern) {
  struct TCase {
    const char* Written;
    int32_t Value;
  };
  // 0xFF000000 is 4278190080 unsigned; less 4294967296 that is -16777216. Shorter numbers such as
  // $400 keep their plain value, and a minus sign applies after the digits are read.
  const TCase cases[] = {
      {"$400", 1024}, {"$7FFFFFFF", INT32_MAX}, {"$FF000000", -16777216}, {"$FFFFFFFF", -1}, {"-$10", -16},
  };
  for (const TCase& c : cases) {
    auto form = NewRootComponent<TTestForm>();
    ReadComponentText(
        *form, UTF8ToString(c.Written),
        std::string("object F: TTestForm\n object A: TTestRange\n  Min = ") + c.Written + "\n end\nend\n");
    EXPECT_EQ(static_cast<TTestRange*>(form->FindComponent(u"A"))->Min, c.Value) << c.Written;
  }
}

// The limit's edge: components nested as deep as allowed load, each in the one before (one more is
// a case of the table of bad input).
TEST_F(FormResourcesTest, TheDeepestNestingAllowedLoads) {
  auto form = NewRootComponent<TTestForm>();
  ReadComponentText(*form, u"Deepest", NestedResource(64));
  ASSERT_EQ(form->ComponentCount(), 64);
  EXPECT_EQ(static_cast<TTestRange*>(form->Components(0))->Parent, form.get());
  for (int i = 1; i < 64; ++i) {
    // Components are listed in creation order, so the one before is also the one enclosing it.
    EXPECT_EQ(static_cast<TTestRange*>(form->Components(i))->Parent, form->Components(i - 1)) << i;
  }
}

TEST_F(FormResourcesTest, DeepNestingIsRefusedInsteadOfExhaustingTheStack) {
  std::string text;
  // The text contains no end lines at all: the refusal has to come on the way down, long before
  // 100 levels are open.
  for (int i = 0; i < 100; ++i) text += "object A" + std::to_string(i) + ": TTestRange\n";
  auto form = NewRootComponent<TTestForm>();
  EXPECT_THROW(ReadComponentText(*form, u"Deep", "object F: TTestForm\n" + text), EParserError);
}

TEST_F(FormResourcesTest, ReferencesToAnotherRootWaitUntilItIsRead) {
  auto form = NewRootComponent<TTestForm>();
  ReadComponentText(*form, u"TTestForm",
                    "object Editor: TTestForm\n object Knob: TTestRange\n  Buddy = Shared.Menu\n end\nend\n");
  auto* knob = static_cast<TTestRange*>(form->FindComponent(u"Knob"));
  // The dotted name points into a root that has not been read yet, which leaves the reference
  // empty instead of raising an error.
  EXPECT_EQ(knob->Buddy, nullptr);
  {
    auto module = NewRootComponent<TTestModule>();
    ReadComponentText(*module, u"TTestModule", "object Shared: TTestModule\n object Menu: TTestRange\n end\nend\n");
    EXPECT_EQ(FindLoadedRoot(u"shared"), module.get());
    // Reading the module completed the reference in the editor that was loaded earlier, without
    // touching that editor again.
    EXPECT_EQ(knob->Buddy, module->FindComponent(u"Menu"));
    // A second editor finds the module at once.
    auto second = NewRootComponent<TTestForm>();
    ReadComponentText(*second, u"TTestForm",
                      "object Editor2: TTestForm\n object Knob: TTestRange\n  Buddy = Shared.Menu\n end\nend\n");
    EXPECT_EQ(static_cast<TTestRange*>(second->FindComponent(u"Knob"))->Buddy, module->FindComponent(u"Menu"));
  }
  // The module died at the end of the block; the free notification requested in SetBuddy cleared
  // the pointer, and the root is no longer found by name.
  EXPECT_EQ(knob->Buddy, nullptr);
  EXPECT_EQ(FindLoadedRoot(u"Shared"), nullptr);
}

TEST_F(FormResourcesTest, CompiledInResourcesAreFoundByName) {
  // Form views a string literal, so the registered text stays valid however long the registration
  // lasts.
  RegisterFormResource(u"TTestForm", Form);
  std::string_view text;
  EXPECT_TRUE(FindFormResource(u"ttestform", text));
  auto form = NewRootComponent<TTestForm>();
  EXPECT_TRUE(ReadComponentResource(*form, u"TTestForm"));
  EXPECT_EQ(form->ComponentCount(), 2);
  // Also keeps the registration from leaking into other tests. A missing resource is then reported
  // by false, not by an exception.
  UnregisterFormResource(u"TTestForm");
  auto other = NewRootComponent<TTestForm>();
  EXPECT_FALSE(ReadComponentResource(*other, u"TTestForm"));
}

// Any damage to a resource ends in a read error or a complete tree, never in a crash or a leak.
TEST_F(FormResourcesTest, DamagedResourcesFailCleanly) {
  // The fixed seed makes the rounds repeat exactly, so the round number printed on failure
  // identifies the damaged text.
  std::mt19937 random(4242);
  for (int round = 0; round < 2000; ++round) {
    std::string text(Form);
    // One to four edits per round, each overwriting a byte, erasing up to eight or inserting one.
    for (int edits = 1 + static_cast<int>(random() % 4); edits > 0; --edits) {
      const size_t at = random() % text.size();
      switch (random() % 3) {
        case 0:
          text[at] = static_cast<char>(random() % 256);
          break;
        case 1:
          text.erase(at, 1 + random() % 8);
          break;
        default:
          // The literal has 14 characters, so index 14 picks its terminating null and a zero byte
          // is inserted as well.
          text.insert(at, 1, "'#$[]{}.=:+-0\n"[random() % 15]);
          break;
      }
      // The next edit takes a remainder by the size, which must not be zero.
      if (text.empty()) text = "x";
    }
    auto form = NewRootComponent<TTestForm>();
    try {
      ReadComponentText(*form, u"Damaged", text);
    } catch (const EReadError& e) {
      EXPECT_EQ(form->ComponentCount(), 0) << round;
      EXPECT_GE(e.Line(), 1);
    }
    // After a successful read the tree is still alive, so it has to be freed before the live count
    // can be compared with 0.
    form.reset();
    ASSERT_EQ(LiveRanges, 0) << round;
  }
}

}  // namespace
