/*
 * Loads forms and a data module from text resources and checks what the loader leaves behind:
 * property values, parents and owners, handlers bound by name, published fields, and cleanup after
 * a failure. The classes here are registered once under the names the texts use, and
 * NewRootComponent builds a component from the text stored for its class. The first editor form
 * makes the shared data module in its OnCreate handler, and the knob's reference to the module's
 * menu is resolved then. Tests on plain forms cover the active control, the focus and the window
 * behind a form.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Windows.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/FormResources.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/TypInfo.h"
#include "tests/vcl/VclFixture.h"

void RegisterVclTestResources();

namespace {

using Platform::TRect;
using vcltest::TVclFixture;

// Raised by each knob's constructor and lowered by its destructor, so a test can tell whether a
// load that failed halfway destroyed the knobs it had already made.
int LiveKnobs = 0;

// A value in a range, as the knobs of an editor hold it.
class TTestKnob : public TGraphicControl {
 public:
  explicit TTestKnob(TComponent* owner) : TGraphicControl(owner) { ++LiveKnobs; }
  ~TTestKnob() override { --LiveKnobs; }
  int32_t Max = 0, Value = 0;
  // The value is limited to 0..Max, and Max starts at 0, so a value set before the range would end
  // as 0. The resource text therefore gives Max = 1024 ahead of Value = 512, and 512 survives.
  void SetValue(int32_t value) { Value = std::clamp(value, 0, Max); }
  TNotifyEvent OnChange;
  int LoadedCalls = 0;
  bool ParentSetWhenLoaded = false;
  void Loaded() override {
    TGraphicControl::Loaded();
    ++LoadedCalls;
    ParentSetWhenLoaded = Parent() != nullptr;
  }
};

class TTestPanel : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
};

class TTestResModule : public TDataModule {
 public:
  using TDataModule::TDataModule;
  std::vector<std::u16string> Log;
  void ModuleCreate(TObject*) { Log.push_back(u"create"); }
  void WheelMenuPopup(TObject* sender) {
    auto* menu = static_cast<TPopupMenu*>(sender);
    Log.push_back(u"popup " + static_cast<TComponent*>(menu->PopupComponent())->Name());
  }
  void ResetMenuClick(TObject*) { Log.push_back(u"reset"); }
};

// Owned by hand: the first editor form releases the new module into this pointer. Whoever deletes
// it must set it back to null, or the next form would skip making a module and the fixture would
// delete this one twice.
TTestResModule* SharedModule = nullptr;

class TTestEditorForm : public TForm {
 public:
  using TForm::TForm;
  TTestPanel* SynthPanel = nullptr;
  TTestKnob* Knob = nullptr;
  int Creates = 0;
  bool KnobLoadedBeforeCreate = false;
  void FormCreate(TObject*) {
    ++Creates;
    // FindComponent is used rather than the Knob field, so the check does not depend on field
    // binding. A count of exactly 1 shows that Loaded ran once before OnCreate.
    KnobLoadedBeforeCreate = static_cast<TTestKnob*>(FindComponent(u"Knob"))->LoadedCalls == 1;
    if (!SharedModule) SharedModule = NewRootComponent<TTestResModule>().release();
  }
  void KnobChange(TObject*) {}
};

class TScaledForm : public TForm {
 public:
  using TForm::TForm;
};

class TBrokenForm : public TForm {
 public:
  using TForm::TForm;
};

class TMismatchForm : public TForm {
 public:
  using TForm::TForm;
  TTestPanel* Panel = nullptr;
};

// The knob's PopupMenu names a component of a module that does not exist yet while the first form
// loads, so that reference has to wait. Plain sets nothing, which makes it the probe for inherited
// color and font, while FreqLabel sets its own font.
constexpr std::string_view EditorFormText = R"(object EditorForm: TTestEditorForm
  Caption = 'SynthForm'
  BorderStyle = bsNone
  BorderIcons = []
  ClientWidth = 335
  ClientHeight = 55
  Color = clBlack
  Scaled = False
  PixelsPerInch = 96
  OnCreate = FormCreate
  object SynthPanel: TTestPanel
    Width = 335
    Height = 55
    Color = $003B3731
    ParentShowHint = True
    object Knob: TTestKnob
      Left = 7
      Top = 8
      Width = 46
      Height = 40
      Hint = '|^b^aFrequency'
      Cursor = crHandPoint
      Max = 1024
      Value = 512
      PopupMenu = TestResModule.WheelMenu
      OnChange = KnobChange
      Touch.InteractiveGestures = [igZoom, igRotate, igTwoFingerTap]
    end
    object FreqLabel: TTestKnob
      Left = 59
      Top = 5
      Width = 106
      Height = 16
      Enabled = False
      Font.Name = 'Arial'
      Font.Color = $B7B0A2
    end
    object Plain: TTestKnob
    end
  end
end
)";

constexpr std::string_view ResModule = R"(object TestResModule: TTestResModule
  OldCreateOrder = False
  OnCreate = ModuleCreate
  Height = 150
  Width = 215
  object WheelMenu: TPopupMenu
    AutoHotkeys = maManual
    AutoLineReduction = maManual
    OnPopup = WheelMenuPopup
    object ResetMenu: TMenuItem
      Caption = '&Reset'
      OnClick = ResetMenuClick
    end
    object N19: TMenuItem
      Caption = '-'
    end
  end
end
)";

constexpr std::string_view ScaledForm = R"(object Scaled: TScaledForm
  PixelsPerInch = 48
  ClientWidth = 100
  ClientHeight = 50
  object Inner: TTestKnob
    Left = 10
    Top = 10
    Width = 20
    Height = 20
    Margins.Left = 2
  end
end
)";

constexpr std::string_view BrokenForm = R"(object Broken: TBrokenForm
  object Fine: TTestKnob
  end
  object Panel: TTestPanel
    object Inner: TTestKnob
    end
    object Bad: TNoSuchKnob
    end
  end
end
)";

constexpr std::string_view MismatchForm = R"(object Mismatch: TMismatchForm
  object Panel: TTestKnob
  end
end
)";

void RegisterFormTestClasses() {
  // The fixture's constructor calls this for each test, while registrations last for the whole
  // process, so later calls return here.
  if (IsClassRegistered<TTestKnob>()) return;
  RegisterClass<TTestKnob, TGraphicControl>(u"TTestKnob")
      .Member<&TTestKnob::Max>(u"Max")
      .Property(
          u"Value", [](const TTestKnob* k) { return k->Value; }, &TTestKnob::SetValue, 0)
      .Member<&TTestKnob::OnChange>(u"OnChange");
  RegisterClass<TTestPanel, TCustomControl>(u"TTestPanel");
  RegisterClass<TTestResModule, TDataModule>(u"TTestResModule")
      .Method<&TTestResModule::ModuleCreate>(u"ModuleCreate")
      .Method<&TTestResModule::WheelMenuPopup>(u"WheelMenuPopup")
      .Method<&TTestResModule::ResetMenuClick>(u"ResetMenuClick");
  RegisterClass<TTestEditorForm, TForm>(u"TTestEditorForm")
      .Method<&TTestEditorForm::FormCreate>(u"FormCreate")
      .Method<&TTestEditorForm::KnobChange>(u"KnobChange")
      .Field<&TTestEditorForm::SynthPanel>(u"SynthPanel")
      .Field<&TTestEditorForm::Knob>(u"Knob");
  RegisterClass<TMismatchForm, TForm>(u"TMismatchForm").Field<&TMismatchForm::Panel>(u"Panel");
  RegisterFormResource(u"TMismatchForm", MismatchForm);
  RegisterClass<TScaledForm, TForm>(u"TScaledForm");
  RegisterClass<TBrokenForm, TForm>(u"TBrokenForm");
  RegisterFormResource(u"TTestEditorForm", EditorFormText);
  RegisterFormResource(u"TTestResModule", ResModule);
  RegisterFormResource(u"TScaledForm", ScaledForm);
  RegisterFormResource(u"TBrokenForm", BrokenForm);
}

class FormTest : public TVclFixture {
 protected:
  FormTest() { RegisterFormTestClasses(); }
  ~FormTest() override {
    // Forms that a test keeps in local variables are gone by now; the module is not tied to them
    // and is removed here. Clearing the pointer lets the next test's first editor form make a
    // fresh one.
    TComponentDeleter()(SharedModule);
    SharedModule = nullptr;
  }
};

TEST_F(FormTest, AFormResourceBuildsNestedControlsAndBindsHandlersByName) {
  auto form = NewRootComponent<TTestEditorForm>();
  EXPECT_EQ(form->Caption(), u"SynthForm");
  EXPECT_EQ(form->BorderStyle(), bsNone);
  EXPECT_EQ(form->BorderIcons, 0u);
  EXPECT_EQ(form->ClientWidth(), 335);
  EXPECT_EQ(form->Color(), clBlack);
  EXPECT_FALSE(form->Scaled);
  EXPECT_FALSE(form->Visible());
  auto* panel = static_cast<TTestPanel*>(form->FindComponent(u"SynthPanel"));
  auto* knob = static_cast<TTestKnob*>(form->FindComponent(u"Knob"));
  auto* label = static_cast<TTestKnob*>(form->FindComponent(u"FreqLabel"));
  auto* plain = static_cast<TTestKnob*>(form->FindComponent(u"Plain"));
  ASSERT_TRUE(panel && knob && label && plain);
  EXPECT_EQ(panel->Parent(), form.get());
  EXPECT_EQ(knob->Parent(), panel);
  EXPECT_EQ(knob->Owner(), form.get());
  EXPECT_EQ(panel->Color(), 0x3B3731);
  // Giving a color in the text ends following the parent's; the label's font below behaves the
  // same way.
  EXPECT_FALSE(panel->ParentColor());
  EXPECT_EQ(plain->Color(), 0x3B3731);  // follows its parent
  EXPECT_EQ(knob->Value, 512);          // the range came first
  // Left 7 plus width 46 gives the right edge 53, top 8 plus height 40 the bottom 48.
  EXPECT_EQ(knob->BoundsRect(), (TRect{7, 8, 53, 48}));
  EXPECT_EQ(knob->Cursor(), crHandPoint);
  EXPECT_EQ(GetLongHint(knob->Hint()), u"^b^aFrequency");
  EXPECT_EQ(knob->Touch()->InteractiveGestures, igZoom | igRotate | igTwoFingerTap);
  EXPECT_TRUE(knob->OnChange);
  EXPECT_FALSE(label->Enabled());
  EXPECT_EQ(label->Font()->Color(), 0xB7B0A2);
  EXPECT_FALSE(label->ParentFont());
  EXPECT_TRUE(plain->ParentFont());
  for (const TTestKnob* k : {knob, label, plain}) {
    EXPECT_EQ(k->LoadedCalls, 1);
    EXPECT_TRUE(k->ParentSetWhenLoaded);
  }
  EXPECT_EQ(form->Creates, 1);
  EXPECT_TRUE(form->KnobLoadedBeforeCreate);
}

TEST_F(FormTest, AReferenceToTheResourceModuleIsBoundWhenTheModuleIsMade) {
  // Building the form runs FormCreate, which makes the module; the knob's pending PopupMenu
  // reference is filled in at that point.
  auto form = NewRootComponent<TTestEditorForm>();
  ASSERT_NE(SharedModule, nullptr);
  auto* menu = static_cast<TPopupMenu*>(SharedModule->FindComponent(u"WheelMenu"));
  auto* knob = static_cast<TTestKnob*>(form->FindComponent(u"Knob"));
  EXPECT_EQ(knob->PopupMenu(), menu);
  EXPECT_EQ(menu->AutoHotkeys, maManual);
  EXPECT_EQ(menu->AutoLineReduction, maManual);
  ASSERT_EQ(menu->Items()->Count(), 2);
  EXPECT_EQ(menu->Items()->Items(0)->Caption, u"&Reset");
  EXPECT_TRUE(menu->Items()->Items(1)->IsLine());
  EXPECT_EQ(SharedModule->DesignWidth, 215);

  // A second editor finds the module at once.
  auto second = NewRootComponent<TTestEditorForm>();
  EXPECT_EQ(static_cast<TTestKnob*>(second->FindComponent(u"Knob"))->PopupMenu(), menu);
  EXPECT_EQ(Screen().DataModuleCount(), 1);
  EXPECT_EQ(Screen().FormCount(), 2);

  // A right click on the knob: OnPopup sees the knob, Reset runs its handler.
  form->SetBounds(0, 0, 335, 55);
  auto* panel = static_cast<TWinControl*>(form->FindComponent(u"SynthPanel"));
  // (20, 20) in the panel lies inside the knob's bounds, 7..53 by 8..48, so the right click is the
  // knob's.
  panel->MouseEventAt(TMouseEventKind::Down, mbRight, ssRight, {20, 20});
  panel->MouseEventAt(TMouseEventKind::Up, mbRight, 0, {20, 20});
  ASSERT_TRUE(menu->IsOpen());
  ActiveMenuWindow()->KeyDown(vkDown);
  ActiveMenuWindow()->KeyDown(vkReturn);
  EXPECT_EQ(SharedModule->Log, (std::vector<std::u16string>{u"create", u"popup Knob", u"reset"}));

  // The module going clears the references to its menu.
  TComponentDeleter()(SharedModule);
  SharedModule = nullptr;
  EXPECT_EQ(knob->PopupMenu(), nullptr);
}

// The design density is 48 and the screen's is 96, so lengths are multiplied by 2: a client width
// of 100 becomes 200, a left margin of 2 becomes 4.
TEST_F(FormTest, AScaledFormScalesFromItsDesignDensityToTheScreens) {
  auto form = NewRootComponent<TScaledForm>();
  EXPECT_EQ(form->PixelsPerInch, 96);
  EXPECT_EQ(form->ClientWidth(), 200);
  EXPECT_EQ(form->ClientHeight(), 100);
  auto* inner = static_cast<TControl*>(form->FindComponent(u"Inner"));
  // Left 10 and width 20 double to 20 and 40, so the right edge is 60.
  EXPECT_EQ(inner->BoundsRect(), (TRect{20, 20, 60, 60}));
  EXPECT_EQ(inner->Margins()->Left(), 4);
}

TEST_F(FormTest, AFormWhoseResourceFailsLeavesNothingBehind) {
  try {
    NewRootComponent<TBrokenForm>();
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Resource(), u"TBrokenForm");
    EXPECT_EQ(e.Line(), 7);
    EXPECT_EQ(e.Problem(), u"Class TNoSuchKnob not found");
  }
  EXPECT_EQ(LiveKnobs, 0);
  EXPECT_EQ(Screen().FormCount(), 0);
}

TEST_F(FormTest, TheActiveControlMustBeOnTheFormAndIsForgottenWithIt) {
  auto form = NewRootComponent<TForm>();
  auto other = NewRootComponent<TForm>();
  auto* panel = NewComponent<TTestPanel>(form.get());
  panel->SetParent(form.get());
  form->SetActiveControl(panel);
  EXPECT_EQ(form->ActiveControl(), panel);
  EXPECT_THROW(other->SetActiveControl(panel), EInvalidOperation);
  TComponentDeleter()(panel);
  EXPECT_EQ(form->ActiveControl(), nullptr);
}

TEST_F(FormTest, FocusMakesTheActiveControlAndTheActiveForm) {
  auto form = NewRootComponent<TForm>();
  auto* panel = NewComponent<TTestPanel>(form.get());
  panel->SetParent(form.get());
  auto* inner = NewComponent<TTestPanel>(form.get());
  inner->SetParent(panel);
  inner->SetFocus();
  // The active control is the control with the focus itself, not the panel around it.
  EXPECT_EQ(form->ActiveControl(), inner);
  EXPECT_TRUE(inner->Focused());
  EXPECT_FALSE(panel->Focused());
  form->SetFocus();
  EXPECT_EQ(Screen().ActiveForm, form.get());
  form.reset();
  EXPECT_EQ(Screen().ActiveForm, nullptr);
}

TEST_F(FormTest, ShowingAFormMakesItsWindowOnTheScreen) {
  auto form = NewRootComponent<TForm>();
  // No window exists until the form is shown; a parent of 0 then means a top-level window.
  EXPECT_FALSE(form->HandleAllocated());
  form->Show();
  ASSERT_TRUE(form->HandleAllocated());
  EXPECT_TRUE(form->Showing());
  EXPECT_EQ(Platform::WindowParent(form->Handle()), 0);
  form->Hide();
  EXPECT_FALSE(form->Showing());
}

TEST_F(FormTest, ResourcesCompiledIntoTheModuleAreRegisteredByFileName) {
  RegisterVclTestResources();
  auto form = NewRootComponent<TForm>();
  // The resource is read into a form that already exists, rather than being chosen by the form's
  // class.
  ASSERT_TRUE(ReadComponentResource(*form, u"TEmbeddedForm"));
  EXPECT_EQ(form->Caption(), u"Zuri Zorir\t@{x}");
  EXPECT_EQ(form->ClientWidth(), 335);
  ASSERT_EQ(form->ControlCount(), 1);
  EXPECT_EQ(form->Controls(0)->Color(), 0x3B3731);
  // Registrations outlast a test, so the entry is taken out again.
  UnregisterFormResource(u"TEmbeddedForm");
}

TEST_F(FormTest, PublishedFieldsPointToTheirComponentsUntilTheyGo) {
  auto form = NewRootComponent<TTestEditorForm>();
  EXPECT_EQ(form->SynthPanel, form->FindComponent(u"SynthPanel"));
  EXPECT_EQ(form->Knob, form->FindComponent(u"Knob"));
  // Destroying the component clears the field that points to it, so the form keeps no dangling
  // pointer.
  TComponentDeleter()(form->Knob);
  EXPECT_EQ(form->Knob, nullptr);
  try {
    NewRootComponent<TMismatchForm>();
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Line(), 2);
    EXPECT_EQ(e.Problem(), u"Component Panel is not of the class of the field Panel");
  }
  // The editor made three knobs, Knob, FreqLabel and Plain, and the first was deleted above.
  EXPECT_EQ(LiveKnobs, 2);  // the editor's remaining two, none of the failed form's
}

}  // namespace
