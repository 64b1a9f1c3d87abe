/*
 * Checks a form meant to sit inside a host's window: how it paints, who gets keys, focus and wheel
 * turns, and that it keeps the position it is given. The form and the controls on it write into
 * one shared Log, so a single comparison proves both who handled an input and in which order.
 * Injected keys are handled in the Pump that follows them. The last part reads an editor form from
 * resource text and moves its panel into the host's window and back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Windows.h"
#include "platform/vcl/ControlMessages.h"
#include "platform/vcl/FormResources.h"
#include "platform/vcl/KeyCodes.h"
#include "platform/vcl/TypInfo.h"
#include "src/controls/ControlColours.h"
#include "src/controls/PluginSupportForm.h"
#include "src/controls/QuickDispMetrics.h"
#include "src/controls/WPControlForm.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/controls/FormRecorders.h"

namespace controlstest {
namespace {

using Platform::TRect;

using TRecordedSupportForm = TInputRecorder<TPluginSupportForm>;

// An editor's form as a plug-in makes it, embedded in the host's window as a whole.
class PluginSupportFormTest : public TFormsFixture {
 protected:
  PluginSupportFormTest() {
    Form = NewComponent<TRecordedSupportForm>(Owner.get());
    Form->Log = &Log;
  }

  void Embed(int32_t width, int32_t height) { EmbedShown(Form, width, height); }
  TKeyRecorder* Edit(TRect bounds) {
    auto* edit = Make<TKeyRecorder>(Form, bounds);
    edit->Log = &Log;
    return edit;
  }

  TRecordedSupportForm* Form;
};

TEST_F(PluginSupportFormTest, TheFormIsMadeForAWindowOfAnotherProgram) {
  EXPECT_EQ(Form->BorderStyle(), bsNone);
  EXPECT_FALSE(Form->OldCreateOrder);
  EXPECT_FALSE(Form->Scaled);
  EXPECT_FALSE(Form->ScreenSnap);
  EXPECT_EQ(Form->PixelsPerInch, 96);
  EXPECT_EQ(Form->MinClientSize(), (Platform::TSize{0, 0}));
  EXPECT_EQ(Form->MaxClientSize(), (Platform::TSize{8192, 8192})) << "8192 at the form's metrics, 96";
  EXPECT_TRUE(IsPaintRoot(Form));
}

TEST_F(PluginSupportFormTest, TheFormPaintsItsClientAreaInItsColour) {
  // The colour holds blue in its high byte and red in its low one, while the pixel has red first:
  // 0x3B3731 becomes 31 37 3B.
  Form->SetColor(0x3B3731);
  Embed(60, 30);
  for (const Platform::TPoint p : {Platform::TPoint{0, 0}, Platform::TPoint{59, 29}, Platform::TPoint{30, 15}})
    EXPECT_EQ(PixelAt(Form, p.X, p.Y), 0xFF31373Bu) << p.X << ", " << p.Y;
  Form->SetColor(clBtnFace);
  Pump();
  EXPECT_EQ(PixelAt(Form, 30, 15), ColorToDIB(clBtnFace)) << "a system colour is resolved";
}

TEST_F(PluginSupportFormTest, WithoutABitmapTheFormDrawsNothing) {
  Form->SetBounds(0, 0, 8, 8);
  std::vector<uint32_t> pixels(64, Green);
  // The context draws straight into the vector, so any touched pixel would show against the green
  // it was filled with.
  auto dc = Platform::TDeviceContext::ForPixels({pixels.data(), 8, 8, 32});
  Form->PaintWindow(*dc);
  EXPECT_EQ(pixels, std::vector<uint32_t>(64, Green));
}

// --- keys

// The form holds the mouse, so a key is reflected to it; the platform control with the focus sees it first.
TEST_F(PluginSupportFormTest, AReflectedKeyReachesTheFocusedPlatformControlFirst) {
  TKeyRecorder* edit = Edit({0, 0, 50, 20});
  Embed(200, 100);
  edit->SetFocus();
  SetCaptureControl(Form);
  edit->AnswersReflected = true;
  Backend->InjectKeyDown('Q');
  Pump();
  EXPECT_EQ(Log, (TInputLog{"edit reflected down 81"})) << "its answer ends the handling and uses the key";

  Log.clear();
  edit->AnswersReflected = false;
  Backend->InjectKeyDown('W');
  Pump();
  SetCaptureControl(nullptr);
  EXPECT_EQ(Log, (TInputLog{"edit reflected down 87", "form key down 87", "edit key down 87"}))
      << "unanswered, the form's own processing decides, then the key goes where it was for";
}

TEST_F(PluginSupportFormTest, AKeyOfTheFormItselfIsProcessedOnce) {
  Embed(200, 100);
  // Goes past Form->SetFocus, which with no active control would hand the focus to the host's
  // window.
  Platform::SetFocusWindow(Form->Handle());
  Backend->InjectKeyDown('Q');
  Backend->InjectKeyUp('Q');
  Pump();
  EXPECT_EQ(Log, (TInputLog{"form key down 81", "form key up 81"}));
}

TEST_F(PluginSupportFormTest, ADialogKeyIsOfferedToTheChildControlsUntilOneTakesIt) {
  TKeyRecorder* first = Edit({0, 0, 50, 20});
  TKeyRecorder* second = Edit({0, 30, 50, 50});
  TKeyRecorder* third = Edit({0, 60, 50, 80});
  first->Who = "first", second->Who = "second", third->Who = "third";
  second->AnswersDialogKey = true;
  Embed(200, 100);
  first->SetFocus();
  Backend->InjectKeyDown(Platform::kcTab);
  Pump();
  // The third control is absent from the log: the offer ran through the children in the order they
  // were made and stopped at the first answer.
  EXPECT_EQ(Log, (TInputLog{"first reflected down 9", "first dialog key 9", "second dialog key 9"}))
      << "the Tab in the first control became the form's dialog key, and the second took it";
  EXPECT_TRUE(first->Focused()) << "no navigation of the form's own";
}

// --- focus

TEST_F(PluginSupportFormTest, AnEmbeddedFormWithNoActiveControlHandsTheFocusToTheHostWindow) {
  Embed(200, 100);
  Form->SetFocus();
  EXPECT_EQ(Platform::FocusWindow(), Host());
  EXPECT_EQ(Backend->InputFocus(), Host());
}

TEST_F(PluginSupportFormTest, WithAnActiveControlOrOnItsOwnTheFormTakesTheFocusAsFormsDo) {
  TKeyRecorder* edit = Edit({0, 0, 50, 20});
  Embed(200, 100);
  Form->SetActiveControl(edit);
  Form->SetFocus();
  EXPECT_EQ(Platform::FocusWindow(), edit->Handle());

  Form->SetActiveControl(nullptr);
  // With no active control and no host's window around it, the form has nobody to hand the focus
  // to and keeps it.
  Form->SetParentWindow(0);
  Form->Show();
  Form->SetFocus();
  EXPECT_EQ(Platform::FocusWindow(), Form->Handle()) << "a form of its own window";
}

// --- the wheel

TEST_F(PluginSupportFormTest, TheWheelIsRoutedAsInAnEditorWindow) {
  auto* knob = MakeKnob(Form, {20, 10, 40, 30});
  Embed(200, 100);
  PointAt(knob, 5, 5);
  TurnWheel(Platform::WheelNotch);
  knob->TakesWheel = true;
  TurnWheel(Platform::WheelNotch);
  SetQuickCapture(knob);
  TurnWheel(Platform::WheelNotch);
  ReleaseQuickCapture(knob);
  // The first turn gives two lines, as the knob leaves it unused; the second gives one, as the
  // knob takes it; the third, under the capture, gives none.
  EXPECT_EQ(Log, (TInputLog{"knob wheel 120", "form wheel 120", "knob wheel 120"}))
      << "to the knob, then the form's own handler; nothing while the knob holds the mouse";
}

TEST_F(PluginSupportFormTest, TheWheelNotificationIsRoutedToo) {
  auto* knob = MakeKnob(Form, {20, 10, 40, 30});
  knob->TakesWheel = true;
  Embed(200, 100);
  PointAt(knob, 5, 5);
  // The cast keeps the upper 32 bits zero: -120 travels as 4294967176, and the receiver has to
  // read the low half as a signed number to get -120 back.
  const uint64_t turn = static_cast<uint32_t>(-Platform::WheelNotch);
  EXPECT_EQ(Form->Perform(cmMouseWheel, static_cast<int64_t>(turn), Platform::PackPoint(knob->ClientToScreen({5, 5}))),
            1);
  EXPECT_EQ(Log, (TInputLog{"knob wheel -120"}));
}

// A control that passes the turn back up while the form routes it does not start a second routing.
TEST_F(PluginSupportFormTest, ATurnComingBackWhileTheFormRoutesOneIsLeftAlone) {
  auto* knob = MakeKnob(Form, {20, 10, 40, 30});
  // The knob hands the turn to the form from inside its own handler. The form must answer 0 to
  // that inner call, as routing it again would lead back to the knob without end.
  knob->PassesTo = Form;
  Embed(200, 100);
  PointAt(knob, 5, 5);
  TurnWheel(Platform::WheelNotch);
  EXPECT_EQ(Log, (TInputLog{"knob wheel 120", "knob passed on, answered 0", "form wheel 120"}));
}

// --- placement

TEST_F(PluginSupportFormTest, TheFormStaysWhereItIsPut) {
  Embed(200, 100);
  Form->SetBounds(600, -500, 200, 100);
  EXPECT_EQ(Form->BoundsRect(), (TRect{600, -500, 800, -400})) << "no pull-back";
}

// --- a designed editor, as the plug-in shows it

// An editor form with its panel, read from its form resource.
class TEmbeddedEditorForm : public TPluginSupportForm {
 public:
  using TPluginSupportForm::TPluginSupportForm;
  // Set by the form reader, which matches the registered field name with the object's name in the
  // resource; null until then.
  TWPControlForm* SynthPanel = nullptr;
};

constexpr char EmbeddedEditorResource[] = R"(object EmbeddedEditor: TEmbeddedEditorForm
  BorderStyle = bsNone
  ClientWidth = 335
  ClientHeight = 55
  Color = clBlack
  Scaled = False
  PixelsPerInch = 96
  object SynthPanel: TWPControlForm
    Left = 0
    Top = 0
    Width = 335
    Height = 55
    NoFlicker = True
    Transparent = False
    Color = $003B3731
    ParentColor = False
    ParentShowHint = True
  end
end
)";

class EmbeddedEditorTest : public TFormsFixture {
 protected:
  EmbeddedEditorTest() {
    // The fixture is built anew for each test while the class registration stays, so it is done
    // once. The resource is registered before the form is made, because the form reads it while
    // being constructed, and is withdrawn in the destructor.
    if (!IsClassRegistered<TEmbeddedEditorForm>())
      RegisterClass<TEmbeddedEditorForm, TPluginSupportForm>(u"TEmbeddedEditorForm")
          .Field<&TEmbeddedEditorForm::SynthPanel>(u"SynthPanel");
    RegisterFormResource(u"TEmbeddedEditorForm", EmbeddedEditorResource);
    Editor = NewComponent<TEmbeddedEditorForm>(Owner.get());
  }
  ~EmbeddedEditorTest() override { UnregisterFormResource(u"TEmbeddedEditorForm"); }

  // What the plug-in does with the host's window (0: the editor is hidden again).
  void ShowIn(Platform::TWindowHandle window) {
    // The panel leaves its parent control before it gets a bare window as its parent. For 0 that
    // is the form's own window, and as the form is hidden the panel disappears with it.
    Editor->SynthPanel->SetParent(nullptr);
    Editor->SynthPanel->SetParentWindow(window ? window : Editor->Handle());
    Editor->SynthPanel->Show();
    Pump();
  }

  TEmbeddedEditorForm* Editor;
};

TEST_F(EmbeddedEditorTest, TheDesignedPanelIsReadWithItsValues) {
  TWPControlForm* panel = Editor->SynthPanel;
  // Stops the test here on null, as the lines below go through the pointer.
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Parent(), Editor);
  EXPECT_TRUE(panel->NoFlicker());
  EXPECT_FALSE(panel->Transparent());
  EXPECT_EQ(panel->Color(), 0x3B3731);
  EXPECT_TRUE(panel->ParentShowHint());
  EXPECT_TRUE(IsPaintRoot(panel));
  EXPECT_EQ(Editor->ClientWidth(), 335);
  EXPECT_FALSE(Editor->Visible()) << "the form itself stays hidden";
}

TEST_F(EmbeddedEditorTest, ThePanelMovedIntoTheHostsWindowPaintsThereAndPassesOnUnusedKeys) {
  Editor->ScaleToMainMetrics();
  ShowIn(Host());
  TWPControlForm* panel = Editor->SynthPanel;
  EXPECT_EQ(Platform::WindowParent(panel->Handle()), Host());
  EXPECT_EQ(Backend->ScreenPixel(100, 100), 0xFF31373Bu) << "at the host's corner";
  // The host's corner is at (100, 100), so the panel of 335 by 55 ends at 100 + 334 = 434 and 100
  // + 54 = 154; the next pixel diagonally is the host's again.
  EXPECT_EQ(Backend->ScreenPixel(434, 154), 0xFF31373Bu);
  EXPECT_EQ(Backend->ScreenPixel(435, 155), HostPixel);
  panel->SetFocus();
  Backend->InjectKeyDown(Platform::kcF1);
  Pump();
  // Exactly one key proves it was passed on once, and the assertion guards the index below.
  ASSERT_EQ(Backend->KeysReceivedBy(Host()).size(), 1u);
  EXPECT_EQ(Backend->KeysReceivedBy(Host())[0].Key, uint32_t{Platform::kcF1});

  ShowIn(0);
  EXPECT_EQ(Platform::WindowParent(panel->Handle()), Editor->Handle());
  EXPECT_EQ(Backend->ScreenPixel(100, 100), HostPixel) << "gone from the host with the hidden form";
}

}  // namespace
}  // namespace controlstest
