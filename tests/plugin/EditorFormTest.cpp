// The editor form inside the plug-in: its designed controls, the knobs driving the sound and the host
// moving the knobs, its lifetime with the instance, and its pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/ComStream.h"
#include "src/graphics/FontCacheLibrary.h"
#include "src/menus/QuickPopupStyle.h"
#include "src/plugin/SynthRes.h"
#include "tests/common/PlugStateBytes.h"
#include "tests/common/ReviewedPicture.h"
#include "tests/plugin/EditorFixture.h"

namespace plugintest {
namespace {

using Platform::TRect;

// A stream that gives the bytes of a state to read.
struct TStateStream : Platform::IStream {
  std::vector<uint8_t> Bytes;
  // Never passes Bytes.size(), because Read advances it only by what it copied; the subtraction in
  // Read therefore can't wrap round.
  size_t Position = 0;

  explicit TStateStream(std::vector<uint8_t> bytes) : Platform::IStream{&Table}, Bytes(std::move(bytes)) {}

  // Copies what is left when that is less than asked: with 3 bytes left and 4 wanted it gives 3,
  // reports 3 and returns S_FALSE. At the end it copies nothing. The count may be left out by
  // passing null for done.
  static Platform::HRESULT Read(Platform::IStream* self, void* buffer, uint32_t count, uint32_t* done) {
    auto& stream = *static_cast<TStateStream*>(self);
    const size_t n = std::min<size_t>(count, stream.Bytes.size() - stream.Position);
    std::memcpy(buffer, stream.Bytes.data() + stream.Position, n);
    stream.Position += n;
    if (done) *done = static_cast<uint32_t>(n);
    return n == count ? Platform::S_OK : Platform::S_FALSE;
  }
  // Only Read is filled in; the other entries stay value-initialised, so the stream suits code
  // that does nothing but read from it.
  static constexpr Platform::IStreamOperations Table = [] {
    Platform::IStreamOperations table{};
    table.Read = &Read;
    return table;
  }();
};

// Builds the line as the host recorder writes it, with one bar character for each lit step.
std::string AmountHint(size_t bars) { return "hint Amount: " + std::string(bars, '|'); }

class EditorFormTest : public TEditorFixture {};

// What the designer set for one control. Bounds are left, top, right and bottom within the panel.
struct TDesignedControl {
  const char16_t* Name;
  TRect Bounds;
  intptr_t Tag;
  const char16_t* Hint;
};

// The panel's controls in creation order, which is the drawing order from back to front.
TEST_F(EditorFormTest, ThePanelHoldsTheDesignedControlsInDrawingOrder) {
  const TSynthEditorForm& form = *CreatePlug().Form();
  EXPECT_EQ(form.Caption(), u"SynthForm");
  EXPECT_EQ(form.BorderStyle(), bsNone);
  EXPECT_EQ(form.BorderIcons, 0u);
  EXPECT_EQ(form.ClientWidth(), 335);
  EXPECT_EQ(form.ClientHeight(), 55);
  EXPECT_EQ(form.Color(), clBlack);
  EXPECT_FALSE(form.Scaled);
  EXPECT_FALSE(form.Visible());
  const TWPControlForm& panel = *form.SynthPanel;
  EXPECT_EQ(panel.BoundsRect(), (TRect{0, 0, 335, 55}));
  EXPECT_TRUE(panel.NoFlicker());
  EXPECT_FALSE(panel.Transparent());
  EXPECT_EQ(panel.Color(), 0x3B3731);
  EXPECT_FALSE(panel.ParentColor());

  // The rows are compared by index, so their order is part of the test. The amount half repeats
  // the frequency half 165 pixels to the right: the knob's 7 to 53 becomes 172 to 218. In a hint,
  // the part before the bar character is the short text, empty here, and the part after it is the
  // long one.
  const TDesignedControl designed[] = {
      {u"FrequencyBevel", {5, 5, 165, 50}, 0, u""},
      {u"AmountBevel", {170, 5, 330, 50}, 0, u""},
      {u"FrequencyWheel", {7, 8, 53, 48}, 0, u"|^b^aFrequency"},
      {u"AmountWheel", {172, 8, 218, 48}, 1, u"|^b^aAmount"},
      {u"FreqLabel", {59, 5, 165, 21}, 0, u""},
      {u"AmountLabel", {224, 5, 330, 21}, 1, u""},
      {u"AmountSlider", {221, 34, 329, 48}, -1, u"|^b^a"},
      {u"FreqValueLabel", {60, 31, 162, 45}, 0, u""},
  };
  // An assertion rather than an expectation, because the loop indexes the table by the panel's
  // count and would run past its end if the panel had more controls.
  ASSERT_EQ(panel.ControlCount(), static_cast<int>(std::size(designed)));
  for (int index = 0; index < panel.ControlCount(); ++index) {
    const TControl& control = *panel.Controls(index);
    const TDesignedControl& expected = designed[index];
    // Narrows the name one character at a time for the trace, which is enough as the names are
    // plain ASCII.
    SCOPED_TRACE(std::string(expected.Name, expected.Name + std::char_traits<char16_t>::length(expected.Name)));
    EXPECT_EQ(control.Name(), expected.Name);
    EXPECT_EQ(control.BoundsRect(), expected.Bounds);
    EXPECT_EQ(control.Tag, expected.Tag);
    EXPECT_EQ(control.Hint(), expected.Hint);
    EXPECT_EQ(control.Owner(), &form) << "bound by name to the form's field";
  }
  // The form's fields must point at the very objects in the panel, checked here at the first and
  // the last one.
  EXPECT_EQ(form.FrequencyBevel, panel.Controls(0));
  EXPECT_EQ(form.FreqValueLabel, panel.Controls(7));
}

TEST_F(EditorFormTest, TheKnobsAndTheLevelBarHaveTheirDesignedValues) {
  const TSynthEditorForm& form = *CreatePlug().Form();
  // Taken after the instance is created, since the first editor is what brings the module into
  // being.
  TSynthResModule& module = SynthResModule();
  for (const TVectorWheel* knob : {form.FrequencyWheel, form.AmountWheel}) {
    EXPECT_EQ(knob->Min(), 0);
    EXPECT_EQ(knob->Max(), 1024);
    EXPECT_EQ(knob->Options(), wwSmoothing);
    EXPECT_EQ(knob->Cursor(), crHandPoint);
    EXPECT_EQ(knob->PopupMenu(), module.WheelMenu);
    EXPECT_EQ(knob->CapStyle(), VWC_Bevelled);
    EXPECT_EQ(knob->StartAngle(), 4.263589859008789);
    EXPECT_EQ(knob->GearSize(), 0.8f);
    EXPECT_EQ(knob->Touch()->InteractiveGestures, igZoom | igRotate | igTwoFingerTap);
    EXPECT_TRUE(knob->OnChange);
  }
  EXPECT_EQ(form.FrequencyWheel->DefaultValue(), 512);
  EXPECT_EQ(form.AmountWheel->DefaultValue(), 768);
  EXPECT_EQ(form.AmountWheel->PauseStepStyle(), VWPS_None);
  EXPECT_EQ(form.FrequencyWheel->PauseStepStyle(), VWPS_Dot) << "the class's own";
  const TVectorSlider& bar = *form.AmountSlider;
  EXPECT_EQ(bar.Max(), 1024);
  EXPECT_EQ(bar.DefaultValue(), 768);
  // The bar shares the knob's range and default, so an amount can be handed to it unscaled.
  EXPECT_EQ(bar.Options(), wwAutoSize | wwSmoothing | wwSliderIncMode);
  EXPECT_EQ(bar.RailStyle(), VSR_AltGauge);
  EXPECT_EQ(bar.PopupMenu(), module.WheelMenu);
  EXPECT_FALSE(bar.Enabled()) << "it only shows the amount";
  EXPECT_FALSE(bar.OnChange) << "the host never hears of it";
  for (const TQuickLabel* label : {form.FreqLabel, form.AmountLabel, form.FreqValueLabel})
    EXPECT_FALSE(label->Enabled());
  EXPECT_EQ(form.AmountLabel->Caption(), u"AMOUNT");
}

// The table has the panel's selectors by Tag: the level bar (Tag -1), the labels and the plates are not
// parameters.
TEST_F(EditorFormTest, TheSelectorTableHoldsTheKnobsByTheirTag) {
  const TSynthEditorForm& form = *CreatePlug().Form();
  // The index in the table is the parameter's number. Tag alone doesn't pick the entries: the
  // amount label also has Tag 1 and several controls have Tag 0, yet only the two knobs are
  // expected.
  EXPECT_EQ(form.Selectors, (TSelectorTable{form.FrequencyWheel, form.AmountWheel}));
}

TEST_F(EditorFormTest, AfterConstructionTheReadOutShows60HzAndTheLevelBarStandsAt768) {
  TTestPlug& plug = CreatePlug();
  const TSynthEditorForm& form = *plug.Form();
  EXPECT_EQ(form.Plug, &plug);
  // The read-outs in these tests fit 20 + 80 * value / 1024: 512 gives 60 Hz, 256 gives 40 Hz and
  // 1024 gives 100 Hz.
  EXPECT_EQ(form.FreqValueLabel->Caption(), u"60 Hz");
  EXPECT_EQ(form.FrequencyWheel->Value(), 512);
  EXPECT_EQ(form.AmountWheel->Value(), 768);
  EXPECT_EQ(form.AmountSlider->Value(), 768);
  EXPECT_EQ(plug.ParamValues[0], 512);
  EXPECT_EQ(plug.ParamValues[1], 768);
  // The whole log is compared, so a change or a hint sent while the controls take their first
  // values would fail here.
  EXPECT_EQ(HostOf(plug).Log, (std::vector<std::string>{"message 13 0 0", "message 46 0 0", "message 71 0 0",
                                                        "message 29 0 0", "message 33 0 1"}))
      << "the form's creation sends nothing";
}

TEST_F(EditorFormTest, TheParameterNamesAreTheKnobsLongHints) {
  TTestPlug& plug = CreatePlug();
  char name[32] = "untouched";
  // The third argument is the parameter's index. Only the long part of the hint is copied, so the
  // bar character doesn't appear in the name.
  plug.Operations->GetNameText(&plug, 0, 1, 0, name);
  EXPECT_STREQ(name, "^b^aAmount");
  plug.Form()->AmountWheel->SetHint(u"Level|^b^aLevel");
  plug.Operations->GetNameText(&plug, 0, 1, 0, name);
  EXPECT_STREQ(name, "^b^aLevel") << "read from the control, not kept";
}

// The knob tells the host before the plug-in applies the value: the host's change comes first, then the
// hint of the plug-in's own update.
TEST_F(EditorFormTest, ADragOnTheAmountKnobTellsTheHostFirstMovesTheLevelBarAndChangesTheSound) {
  TTestPlug& plug = CreatePlug();
  ShowEditor(plug);
  std::vector<float> impulse(2 * 64, 0.0f);
  // One full sample on both channels in the first of 64 frames, then silence; the samples are
  // interleaved left and right.
  impulse[0] = impulse[1] = 1.0f;
  std::vector<float> before(impulse.size()), after(impulse.size());
  plug.Operations->RenderEffect(&plug, impulse.data(), before.data(), 64);
  // The first render left the filter ringing. Clearing its state lets the second one start from
  // rest, so the two differ by the amount only.
  plug.Filter.State = {};
  // Drops the lines from creating and showing the editor, which lets the log's first line be the
  // drag's first step.
  HostOf(plug).Log.clear();

  // At this density one pixel is one unit, so 25 steps of 4 pixels take the amount from 768 to
  // 868.
  Drag(plug.Form()->AmountWheel, -DragStep, DragSteps);
  const std::vector<std::string>& log = HostOf(plug).Log;
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "changed 1 772") << "the first step of 4 pixels";
  EXPECT_EQ(log.at(1), AmountHint(14)) << "772 / 1024 of 19 bars is 14.3";
  EXPECT_EQ(log.back(), AmountHint(16)) << "868 / 1024 of 19 bars is 16.1";
  // The log must be strict pairs, a change and then its hint. If the last change had no hint after
  // it, at() would throw and fail the test rather than read past the end.
  for (size_t line = 0; line < log.size(); line += 2) {
    EXPECT_EQ(log[line].rfind("changed 1 ", 0), 0u) << line;
    EXPECT_EQ(log.at(line + 1).rfind("hint Amount: ", 0), 0u) << line;
  }
  EXPECT_EQ(HostOf(plug).Lines("changed").back(), "changed 1 " + std::to_string(DraggedAmount));
  EXPECT_EQ(plug.ParamValues[1], DraggedAmount);
  EXPECT_EQ(plug.Form()->AmountSlider->Value(), DraggedAmount);
  EXPECT_EQ(plug.Form()->FrequencyWheel->Value(), 512) << "the other knob stays";

  plug.Operations->RenderEffect(&plug, impulse.data(), after.data(), 64);
  double boostBefore = 0, boostAfter = 0;
  // Starts after the two samples of frame 0, which contain the impulse itself. The input is silent
  // from there on, so the sums hold only what the filter adds, and that grows with the gain.
  for (size_t i = 2; i < impulse.size(); ++i) {
    boostBefore += before[i];
    boostAfter += after[i];
  }
  EXPECT_GT(boostAfter, boostBefore * 1.1) << "more gain in the very next block";
}

struct THostMoveCase {
  const char* Name;
  int32_t Index;
  int32_t Value;
  // Whether the value is stored, shown on the control, or given on the external scale; the
  // combinations are what the cases vary.
  int32_t Flags;
  int32_t Frequency;  // the knob's value afterwards
  int32_t Amount;
  const char16_t* ReadOut;
  int32_t Stored;  // ParamValues[Index] afterwards
};

// The host moves the knobs without notification: nothing echoes back, neither a change nor a hint.
TEST_F(EditorFormTest, TheHostMovesAKnobWithoutAnyParamChanged) {
  // The cases show that the flags act separately. Without pfStore the knob goes to 100 while the
  // stored amount stays 768; without pfUpdateControl the store becomes 0 while knob and read-out
  // stay. On the external scale 65536 is the full range, so 16384 is a quarter of it: 256, or 40
  // Hz.
  const THostMoveCase cases[] = {
      {"store and move the frequency", 0, 1024, pfStore | pfUpdateControl, 1024, 768, u"100 Hz", 1024},
      {"move the amount only", 1, 100, pfUpdateControl, 512, 100, u"60 Hz", 768},
      {"external scale", 0, 16384, pfExternalScale | pfStore | pfUpdateControl, 256, 768, u"40 Hz", 256},
      {"beyond the range: the knob clamps, the store does not", 1, 2000, pfStore | pfUpdateControl, 512, 1024, u"60 Hz",
       2000},
      {"store without the control", 0, 0, pfStore, 512, 768, u"60 Hz", 0},
  };
  for (const THostMoveCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case gets a fresh instance, because the expected values of the knob that isn't moved
    // are the defaults.
    Plugs.clear();
    TTestPlug& plug = CreatePlug();
    ShowEditor(plug);
    HostOf(plug).Log.clear();
    plug.Operations->ParamOperation(&plug, c.Index, c.Value, c.Flags);
    // Lets the smoothing run out first, so a late echo to the host would be in the log when it is
    // checked.
    Settle();
    const TSynthEditorForm& form = *plug.Form();
    EXPECT_EQ(form.FrequencyWheel->Value(), c.Frequency);
    EXPECT_EQ(form.AmountWheel->Value(), c.Amount);
    EXPECT_EQ(form.AmountSlider->Value(), c.Amount);
    EXPECT_EQ(plug.ParamValues[c.Index], c.Stored);
    EXPECT_EQ(form.FreqValueLabel->Caption(), c.ReadOut);
    // The streamed text is evaluated only when the expectation fails, so front() is never called
    // on an empty log.
    EXPECT_TRUE(HostOf(plug).Log.empty()) << HostOf(plug).Log.front();
  }
}

TEST_F(EditorFormTest, LoadingAStateMovesBothKnobsAndTheReadOutSilently) {
  TTestPlug& plug = CreatePlug();
  ShowEditor(plug);
  HostOf(plug).Log.clear();
  // The second and third arguments are the stored frequency and amount, here the top and the
  // bottom of the range, both far from the defaults.
  TStateStream state(testcommon::StateBytes(1, 1024, 0));
  plug.Operations->ExchangeState(&plug, &state, 0);
  Settle();
  const TSynthEditorForm& form = *plug.Form();
  EXPECT_EQ(form.FrequencyWheel->Value(), 1024);
  EXPECT_EQ(form.AmountWheel->Value(), 0);
  EXPECT_EQ(form.AmountSlider->Value(), 0);
  EXPECT_EQ(form.FreqValueLabel->Caption(), u"100 Hz");
  EXPECT_TRUE(HostOf(plug).Log.empty());
}

TEST_F(EditorFormTest, ASecondInstancesEditorReusesTheResourceModule) {
  // Holds even after other tests in the same process, because the fixture's finalisation takes the
  // module down with it.
  EXPECT_FALSE(SynthResModuleExists());
  const TSynthEditorForm& first = *CreatePlug().Form();
  ASSERT_TRUE(SynthResModuleExists());
  TSynthResModule* module = &SynthResModule();
  const TSynthEditorForm& second = *CreatePlug().Form();
  EXPECT_EQ(&SynthResModule(), module);
  EXPECT_EQ(second.FrequencyWheel->PopupMenu(), module->WheelMenu);
  EXPECT_EQ(first.AmountWheel->PopupMenu(), module->WheelMenu);
  Plugs.clear();
  EXPECT_EQ(&SynthResModule(), module) << "kept for the process, not for an editor";
}

// The module outlives every editor and goes with the last finalisation of the library's units.
TEST_F(EditorFormTest, TheResourceModuleLivesUntilTheLastFinalisation) {
  // A second start-up on top of the fixture's own, so the first finalisation below leaves one
  // outstanding. The editor is destroyed before either of them, as the fixture also does.
  PlugLibrary::Initialization();
  CreatePlug();
  Plugs.clear();
  PlugLibrary::Finalization();
  EXPECT_TRUE(SynthResModuleExists()) << "one start-up still outstanding";
  PlugLibrary::Finalization();
  EXPECT_FALSE(SynthResModuleExists());
  PlugLibrary::Initialization();  // for the fixture's own finalisation
  CreatePlug();
  EXPECT_TRUE(SynthResModuleExists()) << "made again by the next editor";
}

// The module's creation tints the popup menus' style once: each base colour keeps its lightness and takes
// the hue of $0088837A, at its own saturation of about 0.056.
TEST_F(EditorFormTest, TheResourceModuleTintsThePopupStyle) {
  TQuickPopupStyle expected;
  expected.Tint(MenuTint, MenuTintMaxSaturation);
  // If the tint changed nothing, the comparisons below would pass without proving anything.
  ASSERT_NE(expected.BaseColor(), TQuickPopupStyle().BaseColor());
  CreatePlug();
  // The second instance finds the module already made, and the style must still equal a single
  // tint.
  CreatePlug();
  EXPECT_EQ(PopupStyle().BaseColor(), expected.BaseColor());
  EXPECT_EQ(PopupStyle().TextColor(), expected.TextColor());
  EXPECT_EQ(PopupStyle().Panel(), expected.Panel());
}

// A recorder of the free notification a component gives when it goes.
class TFreeRecorder : public TComponent {
 public:
  using TComponent::TComponent;
  // Addresses in the order the notices came. The objects are gone by the time the test looks, so
  // the pointers may be compared but not followed.
  std::vector<const TComponent*> Freed;
  // The instance whose form is watched; when the form's destroy event runs: whether the form still had
  // its panel, and whether the instance no longer led to it.
  const TVantorPlugBase* Plug = nullptr;
  // A list rather than a flag, so that the test also sees how often the event ran.
  std::vector<bool> DestroyedWhole;
  std::vector<bool> ReferenceCleared;

  // Reads Plug, which must be set before the watched form can be destroyed.
  void FormDestroyed(TObject* sender) {
    DestroyedWhole.push_back(static_cast<TSynthEditorForm*>(sender)->SynthPanel != nullptr);
    ReferenceCleared.push_back(Plug->EditorForm == nullptr);
  }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    // Only removals are written down; the base class still gets each notice for its own handling.
    if (operation == TOperation::opRemove) Freed.push_back(component);
    TComponent::Notification(component, operation);
  }
};

// The object given at registration is the counter itself, so it must stay alive until it is
// removed from the timer.
void CountFrame(void* object, TAnimTimer*) { ++*static_cast<int*>(object); }

// The form goes through the class library's destruction: its destroy event runs while it is whole (a plain
// delete would skip the form's own steps), those who asked are told; and no frame of the animation timer reaches the
// instance once it starts to go.
TEST_F(EditorFormTest, DestructionFreesTheFormAsAComponentAndForgetsTheTimersCallbacks) {
  TTestPlug& plug = CreatePlug();
  auto recorder = NewRootComponent<TFreeRecorder>();
  TSynthEditorForm* form = plug.Form();
  TVectorWheel* knob = form->FrequencyWheel;
  form->FreeNotification(recorder.get());
  knob->FreeNotification(recorder.get());
  form->OnDestroy = TNotifyEvent::Of<&TFreeRecorder::FormDestroyed>(recorder.get());
  recorder->Plug = &plug;
  TAnimTimer* timer = FontCacheLibrary::SharedAnimTimer();
  int frames = 0;
  // Static because a lambda without captures is needed for a plain function pointer, and the
  // object slot is taken by the instance, whose address is what its destruction has to clear. It
  // is reset below since a static keeps its value if the test is repeated in one process.
  static int instanceFrames;
  instanceFrames = 0;
  ASSERT_EQ(timer->Operations->AddCallback(timer, &plug, [](void*, TAnimTimer*) { ++instanceFrames; }), 1);
  ASSERT_EQ(timer->Operations->AddCallback(timer, &frames, &CountFrame), 1);
  // Long enough for one frame, so each counter stands at 1 before the instance goes. After the
  // second advance only the other counter has moved on, to 2.
  Advance(20);
  ASSERT_EQ(instanceFrames, 1);

  Plugs.clear();
  EXPECT_EQ(recorder->Freed, (std::vector<const TComponent*>{knob, form}))
      << "the controls go while the form is still whole";
  EXPECT_EQ(recorder->DestroyedWhole, std::vector<bool>{true}) << "the form's own destruction steps ran";
  EXPECT_EQ(recorder->ReferenceCleared, std::vector<bool>{true}) << "nothing reaches the going form";
  Advance(20);
  EXPECT_EQ(instanceFrames, 1);
  EXPECT_EQ(frames, 2) << "other callbacks stay";
  // The counter is a local variable, and a frame after the test returned would write to memory
  // that is no longer its own.
  timer->Operations->RemoveObject(timer, &frames);
}

// A selector missing from the table leaves its parameter on the empty range 0..0: stored values give x = 0,
// nothing is moved, and its name is left alone.
TEST_F(EditorFormTest, AParameterWithoutASelectorIsHandled) {
  TTestPlug& plug = CreatePlug();
  TSynthEditorForm& form = *plug.Form();
  // Clears only the table entry; the knob itself stays on the panel, which is why its value can
  // still be checked.
  form.Selectors[1] = nullptr;
  // On the external scale 65536 would be the full amount if the selector were there. On the empty
  // range it comes out as 0, for the return value and for the sound.
  EXPECT_EQ(plug.Operations->ParamOperation(&plug, 1, 65536, pfExternalScale | pfStore | pfUpdateControl), 0);
  EXPECT_EQ(plug.Amount, 0.0f);
  EXPECT_EQ(form.AmountWheel->Value(), 768);
  EXPECT_EQ(form.AmountSlider->Value(), 768);
  char name[16] = "untouched";
  plug.Operations->GetNameText(&plug, 0, 1, 0, name);
  EXPECT_STREQ(name, "untouched");
}

// --- pictures of the editor, held to the reviewed ones that the editor picture message gives as well

class EditorPictureTest : public TEditorFixture, public testing::WithParamInterface<int32_t> {
 protected:
  TTestPlug& ShownAtDensity() {
    // The density has to be set before the instance is created, since an editor takes its scale
    // when it is made.
    SetMainDensity(GetParam());
    TTestPlug& plug = CreatePlug();
    ShowEditor(plug);
    // Moves the pointer off the panel and lets animations end, so the picture doesn't depend on
    // when it is taken.
    Settle();
    return plug;
  }
  static void ExpectReviewed(const TDecodedImage& picture, const std::string& name) {
    testcommon::ExpectReviewedPicture(picture, PLUGIN_TEST_OUTPUT_DIR, PLUGIN_TEST_DATA_DIR, name);
  }
};

TEST_P(EditorPictureTest, TheEditorAfterConstructionMatchesTheReviewedPicture) {
  const TTestPlug& plug = ShownAtDensity();
  const TDecodedImage picture = EditorPicture(plug);
  // Multiplies before dividing, so whole numbers stay exact: 335 * 192 / 96 is 670, and the height
  // becomes 110.
  EXPECT_EQ(picture.Width, 335 * GetParam() / 96);
  EXPECT_EQ(picture.Height, 55 * GetParam() / 96);
  ExpectReviewed(picture, "Editor" + std::to_string(GetParam()) + ".png");
}

TEST_P(EditorPictureTest, TheEditorAfterTheDragMatchesTheReviewedPicture) {
  TTestPlug& plug = ShownAtDensity();
  DragAmountKnob(plug);
  // The same 100 pixels are worth 100 units at 96 and 50 at 192, hence 868 and 818.
  EXPECT_EQ(plug.ParamValues[1], GetParam() == 192 ? DraggedAmountAt192 : DraggedAmount);
  EXPECT_EQ(plug.Form()->AmountSlider->Value(), plug.ParamValues[1]);
  ExpectReviewed(EditorPicture(plug), "Editor" + std::to_string(GetParam()) + "Dragged.png");
}

// The density is part of the picture's name, such as Editor96.png and Editor192Dragged.png. A
// further density needs two reviewed pictures of its own, and its dragged amount has to be added
// to the choice in the drag test, which expects 868 for anything but 192.
INSTANTIATE_TEST_SUITE_P(Densities, EditorPictureTest, testing::Values(96, 192));

}  // namespace
}  // namespace plugintest
