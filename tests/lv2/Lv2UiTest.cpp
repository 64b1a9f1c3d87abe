// The bundle's X11 interface in the tests' lilv host, on an X server of the test's own: the editor in
// the host's window, knob turns written to the ports inside touch gestures, port events moving the knobs
// and nothing else, the audio thread leaving the knobs alone, closing and the instance going first, and
// two instances side by side, each with its editor.

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "Lv2UiFixture.h"
#include "ServerWindows.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/Platform.h"

namespace lv2test {
namespace {

using Platform::TPoint;
using Platform::TRect;

constexpr int32_t Rate = 48000;
constexpr uint32_t Block = 256;

// The picture message 35 gives of an editor at the settings, made by an instance of its own shown in a
// window of its own.
TPicture PictureAt(uint64_t window, const TSettings& settings) {
  return TDirectPlug(Rate, settings).EditorPicture(static_cast<intptr_t>(window));
}

// A block through the instance, as the host's audio thread runs it between two idle calls.
std::vector<float> RunBlock(TLilvInstance& instance) { return instance.Render(TestSignal(Block, Rate), Block); }

// The next block of the plug-in driven directly.
std::vector<float> DirectBlock(TDirectPlug& plug, std::vector<float> stereo) {
  plug.Render(stereo.data(), stereo.size() / 2, Block);
  return stereo;
}

using Lv2Ui = TLv2UiFixture;

TEST_F(Lv2Ui, ShowsThePanelInTheHostsWindowAndGrowsNoFurther) {
  TLilvInstance instance(World, Rate, Block);
  const uint64_t host = HostWindow({0, 0});
  TLilvUi ui(World, instance, host);
  ASSERT_TRUE(ui) << ui.Failure();
  IdleAWhile({&ui});
  EXPECT_EQ(Look->ParentOf(ui.Widget()), host);
  EXPECT_TRUE(Look->Viewable(ui.Widget()));
  EXPECT_EQ(Look->Geometry(ui.Widget()), TRect::FromSize({0, 0}, PanelSize));
  EXPECT_EQ(ui.AskedSize, std::make_pair(PanelSize.Width, PanelSize.Height));
  EXPECT_EQ(MaximumSizeHint(Server->DisplayName(), ui.Widget()), PanelSize);

  struct TAsk {
    int Width, Height;
    Platform::TSize Taken;
  };
  for (const TAsk& ask : {TAsk{800, 300, PanelSize}, TAsk{200, 40, {200, 40}}, TAsk{400, 50, {335, 50}}}) {
    EXPECT_EQ(ui.Resize(ask.Width, ask.Height), 0);
    IdleAWhile({&ui});
    EXPECT_EQ(Look->Geometry(ui.Widget()), TRect::FromSize({0, 0}, ask.Taken)) << ask.Width << " x " << ask.Height;
  }
}

// Without the instance or a window to show it in there is no interface, and the instance goes on.
class Lv2UiWithout : public TLv2UiFixture, public testing::WithParamInterface<const char*> {};

TEST_P(Lv2UiWithout, AFeatureItNeedsThereIsNoInterface) {
  TLilvInstance instance(World, Rate, Block);
  const uint64_t host = HostWindow({0, 0});
  {
    TLilvUi ui(World, instance, host, {GetParam()});
    EXPECT_FALSE(ui);
  }
  const std::vector<float> signal = TestSignal(Block, Rate);
  EXPECT_TRUE(SameBits(instance.Render(signal, Block), DirectRender(signal, Rate, {}, Block)));
  TLilvUi offered(World, instance, host);
  EXPECT_TRUE(offered) << offered.Failure();
}

INSTANTIATE_TEST_SUITE_P(Features, Lv2UiWithout,
                         testing::Values("http://lv2plug.in/ns/ext/instance-access", LV2_UI__parent),
                         [](const testing::TestParamInfo<const char*>& feature) {
                           return std::string(feature.param).ends_with("parent") ? "parent" : "instance_access";
                         });

// A host that made the instance where no X display could be reached (the platform runs headless) gets
// no interface; the sound goes on.
using Lv2UiHeadless = TLv2Fixture;

TEST_F(Lv2UiHeadless, WithoutAnXDisplayThereIsNoInterface) {
  Platform::StartPlatform(std::make_unique<Platform::Headless::THeadlessBackend>());
  {
    TLilvInstance instance(World, Rate, Block);
    {
      TLilvUi ui(World, instance, 1);
      EXPECT_FALSE(ui);
    }
    const std::vector<float> signal = TestSignal(Block, Rate);
    EXPECT_TRUE(SameBits(instance.Render(signal, Block), DirectRender(signal, Rate, {}, Block)));
  }
  Platform::StopPlatform();
}

// At the main density of 192 pixels per inch the panel is twice its designed size, and so is the largest
// the interface lets its host make it.
class Lv2UiAtDoubleDensity : public TLv2UiFixture {
 protected:
  Lv2UiAtDoubleDensity() { MainPixelsPerInch = 192; }
};

TEST_F(Lv2UiAtDoubleDensity, ThePanelAndItsLargestSizeFollowTheMainDensity) {
  TLilvInstance instance(World, Rate, Block);
  TLilvUi ui(World, instance, HostWindow({0, 0}));
  ASSERT_TRUE(ui) << ui.Failure();
  IdleAWhile({&ui});
  const Platform::TSize doubled{2 * PanelSize.Width, 2 * PanelSize.Height};
  EXPECT_EQ(Look->Geometry(ui.Widget()), TRect::FromSize({0, 0}, doubled));
  EXPECT_EQ(ui.AskedSize, std::make_pair(doubled.Width, doubled.Height));
  EXPECT_EQ(MaximumSizeHint(Server->DisplayName(), ui.Widget()), doubled);
}

TEST_F(Lv2Ui, TheEditorOpensWithTheKnobsWhereTheSoundIs) {
  TLilvInstance instance(World, Rate, Block);
  instance.Frequency = 35;
  instance.Amount = 0.2f;
  RunBlock(instance);
  TLilvUi ui(World, instance, HostWindow({0, 0}));
  ASSERT_TRUE(ui) << ui.Failure();
  IdleAWhile({&ui});
  EXPECT_TRUE(SamePicture(OnScreen(ui.Widget()), PictureAt(HostWindow({0, 300}), {35, 0.2f}), "Lv2UiOpened"));
}

// Whether the host's port event reaches the interface before or after the audio thread's next block
// has taken the port's new value.
struct TPortOrder {
  const char* What;
  bool EventFirst;
};

void PrintTo(const TPortOrder& order, std::ostream* out) { *out << order.What; }

class Lv2UiPortEvent : public TLv2UiFixture, public testing::WithParamInterface<TPortOrder> {};

TEST_P(Lv2UiPortEvent, MovesTheKnobAndTheReadOutAndWritesNothingBack) {
  TLilvInstance instance(World, Rate, Block);
  TLilvUi ui(World, instance, HostWindow({0, 0}));
  ASSERT_TRUE(ui) << ui.Failure();
  IdleAWhile({&ui});
  const TSettings moved{30, 0.25f};
  instance.Frequency = moved.Frequency;
  instance.Amount = moved.Amount;
  if (!GetParam().EventFirst) RunBlock(instance);
  ui.PortEvent(ptFrequency, moved.Frequency);
  ui.PortEvent(ptAmount, moved.Amount);
  IdleAWhile({&ui});
  if (GetParam().EventFirst) RunBlock(instance);
  IdleAWhile({&ui});
  EXPECT_TRUE(SamePicture(OnScreen(ui.Widget()), PictureAt(HostWindow({0, 300}), moved),
                          std::string("Lv2UiPortEvent-") + GetParam().What));
  EXPECT_TRUE(ui.Events.empty());
}

INSTANTIATE_TEST_SUITE_P(Orders, Lv2UiPortEvent,
                         testing::Values(TPortOrder{"event_before_the_block", true},
                                         TPortOrder{"event_after_the_block", false}));

TEST_F(Lv2Ui, TheAudioThreadChangesTheSoundButLeavesTheKnobsToTheInterface) {
  TLilvInstance instance(World, Rate, Block);
  TLilvUi ui(World, instance, HostWindow({0, 0}));
  ASSERT_TRUE(ui) << ui.Failure();
  IdleAWhile({&ui});
  const TPicture designed = OnScreen(ui.Widget());
  instance.Frequency = 90;
  const std::vector<float> signal = TestSignal(Block, Rate);
  const std::vector<float> heard = instance.Render(signal, Block);
  IdleAWhile({&ui});
  EXPECT_TRUE(SameBits(heard, DirectRender(signal, Rate, {90, 0.75f}, Block)));
  EXPECT_TRUE(SamePicture(OnScreen(ui.Widget()), designed, "Lv2UiAfterTheAudio"));
}

// The host's audio thread runs blocks with moving controls while its interface thread runs the editor's
// passes: the two share nothing but the sound's values (the thread sanitizer's build holds them to it).
TEST_F(Lv2Ui, TheAudioThreadRunsBesideTheEditorsPasses) {
  TLilvInstance instance(World, Rate, Block);
  TLilvUi ui(World, instance, HostWindow({0, 0}));
  ASSERT_TRUE(ui) << ui.Failure();
  const std::vector<float> signal = TestSignal(Block, Rate);
  std::atomic<bool> running = true;
  std::thread audio([&] {
    for (int block = 0; running; ++block) {
      instance.Frequency = static_cast<float>(20 + block % 81);
      instance.Render(signal, Block);
    }
  });
  IdleAWhile({&ui});
  running = false;
  audio.join();
  instance.Frequency = 45;
  ui.PortEvent(ptFrequency, 45);
  RunBlock(instance);
  IdleAWhile({&ui});
  EXPECT_TRUE(SamePicture(OnScreen(ui.Widget()), PictureAt(HostWindow({0, 300}), {45, 0.75f}), "Lv2UiBesideAudio"));
}

TEST_F(Lv2Ui, ADragOnTheFrequencyKnobWritesItsPortInsideOneTouchGesture) {
  REQUIRE_XDOTOOL();
  TLilvInstance instance(World, Rate, Block);
  TLilvUi ui(World, instance, HostWindow({0, 0}));
  ASSERT_TRUE(ui) << ui.Failure();
  IdleAWhile({&ui});
  DragUp({&ui}, FrequencyKnob, 40);
  ASSERT_GE(ui.Events.size(), 3u);
  EXPECT_EQ(ui.Events.front(), (TUiEvent{TUiEvent::ueTouchOn, ptFrequency, 0}));
  EXPECT_EQ(ui.Events.back(), (TUiEvent{TUiEvent::ueTouchOff, ptFrequency, 0}));
  float last = 60;
  for (size_t event = 1; event + 1 < ui.Events.size(); ++event) {
    const TUiEvent& write = ui.Events[event];
    EXPECT_EQ(write.Kind, TUiEvent::ueWrite) << event;
    EXPECT_EQ(write.Port, ptFrequency) << event;
    EXPECT_GT(write.Value, last) << event;
    last = write.Value;
  }
  EXPECT_LE(last, 100);
  // The port's value is the knob's: the block that reads it sounds as the plug-in set to it directly,
  // and the editor shows what an editor set to it shows.
  const std::vector<float> signal = TestSignal(Block, Rate);
  EXPECT_TRUE(SameBits(instance.Render(signal, Block), DirectRender(signal, Rate, {last, 0.75f}, Block)));
  MovePointerAway({&ui});
  EXPECT_TRUE(SamePicture(OnScreen(ui.Widget()), PictureAt(HostWindow({0, 300}), {last, 0.75f}), "Lv2UiDragged"));
}

// An LV2 host lends a plug-in's knobs no menu entries: the knob menu holds the plug-in's own "Reset"
// alone, which brings the knob back to its designed value and tells the host inside a gesture.
TEST_F(Lv2Ui, TheKnobMenuHoldsResetAloneAndResetReachesThePort) {
  REQUIRE_XDOTOOL();
  TLilvInstance instance(World, Rate, Block);
  TLilvUi ui(World, instance, HostWindow({0, 0}));
  ASSERT_TRUE(ui) << ui.Failure();
  instance.Frequency = 30;
  ui.PortEvent(ptFrequency, 30);
  RunBlock(instance);
  IdleAWhile({&ui});
  ASSERT_TRUE(Xdotool({"mousemove", std::to_string(FrequencyKnob.X), std::to_string(FrequencyKnob.Y)}));
  IdleAWhile({&ui});
  ASSERT_TRUE(Xdotool({"click", "3"}));
  std::vector<std::pair<uint64_t, TRect>> popups;
  ASSERT_TRUE(IdleUntil({&ui}, [&] { return !(popups = ViewablePopups(Server->DisplayName())).empty(); }))
      << "no menu opened";
  IdleAWhile({&ui});
  const auto& [menu, bounds] = popups.back();
  WriteForReview({bounds.Width(), bounds.Height(), Look->Pixels(menu, bounds.Width(), bounds.Height())},
                 "Lv2UiKnobMenu");
  // One entry: its middle is the menu's.
  ASSERT_TRUE(Xdotool({"mousemove", std::to_string(bounds.Left + bounds.Width() / 2),
                       std::to_string(bounds.Top + bounds.Height() / 2)}));
  IdleAWhile({&ui});
  ASSERT_TRUE(Xdotool({"click", "1"}));
  IdleAWhile({&ui});
  EXPECT_EQ(ui.Events, (std::vector<TUiEvent>{{TUiEvent::ueTouchOn, ptFrequency, 0},
                                              {TUiEvent::ueWrite, ptFrequency, 60},
                                              {TUiEvent::ueTouchOff, ptFrequency, 0}}));
  EXPECT_TRUE(ViewablePopups(Server->DisplayName()).empty());
}

TEST_F(Lv2Ui, ClosingTakesTheEditorOutOfTheHostsWindowAndItOpensAgain) {
  TLilvInstance instance(World, Rate, Block);
  const uint64_t host = HostWindow({0, 0});
  uint64_t shown = 0;
  {
    TLilvUi ui(World, instance, host);
    ASSERT_TRUE(ui) << ui.Failure();
    IdleAWhile({&ui});
    shown = ui.Widget();
  }
  EXPECT_NE(Look->ParentOf(shown), host);
  TLilvUi again(World, instance, host);
  ASSERT_TRUE(again) << again.Failure();
  IdleAWhile({&again});
  EXPECT_EQ(Look->ParentOf(again.Widget()), host);
  EXPECT_TRUE(Look->Viewable(again.Widget()));
}

TEST_F(Lv2Ui, AnInstanceCleanedUpFirstAsksTheHostToCloseTheInterface) {
  auto instance = std::make_unique<TLilvInstance>(World, Rate, Block);
  TLilvUi ui(World, *instance, HostWindow({0, 0}));
  ASSERT_TRUE(ui) << ui.Failure();
  IdleAWhile({&ui});
  instance.reset();
  EXPECT_EQ(ui.Idle(), 1);
  ui.PortEvent(ptFrequency, 30);
  EXPECT_EQ(ui.Resize(100, 40), 1);
  ui.Close();
}

// Which of two instances, each with its editor open, goes first.
struct TFirstToGo {
  const char* What;
  size_t Index;
};

void PrintTo(const TFirstToGo& first, std::ostream* out) { *out << first.What; }

class Lv2UiTwoInstances : public TLv2UiFixture, public testing::WithParamInterface<TFirstToGo> {};

TEST_P(Lv2UiTwoInstances, EachEditorDrivesItsOwnInstance) {
  REQUIRE_XDOTOOL();
  std::array<std::unique_ptr<TLilvInstance>, 2> instances{std::make_unique<TLilvInstance>(World, Rate, Block),
                                                          std::make_unique<TLilvInstance>(World, Rate, Block)};
  constexpr std::array<TPoint, 2> Origins{TPoint{0, 0}, TPoint{0, 150}};
  std::array<std::unique_ptr<TLilvUi>, 2> uis;
  for (size_t index = 0; index < 2; ++index) {
    uis[index] = std::make_unique<TLilvUi>(World, *instances[index], HostWindow(Origins[index]));
    ASSERT_TRUE(*uis[index]) << uis[index]->Failure();
  }
  std::vector<TLilvUi*> open{uis[0].get(), uis[1].get()};
  IdleAWhile(open);

  // The knob of the second editor turns the second instance only; the host's port event for the first
  // moves the first editor only.
  DragUp(open, {Origins[1].X + FrequencyKnob.X, Origins[1].Y + FrequencyKnob.Y}, 40);
  EXPECT_TRUE(uis[0]->Events.empty());
  ASSERT_FALSE(uis[1]->Events.empty());
  std::array<TSettings, 2> settings{TSettings{60, 0.25f}, TSettings{instances[1]->Frequency, 0.75f}};
  EXPECT_GT(settings[1].Frequency, 60);
  instances[0]->Amount = settings[0].Amount;
  uis[0]->PortEvent(ptAmount, settings[0].Amount);
  MovePointerAway(open);
  // Each instance beside the plug-in driven directly with its settings, block for block.
  const std::vector<float> signal = TestSignal(Block, Rate);
  std::array<std::unique_ptr<TDirectPlug>, 2> direct;
  for (size_t index = 0; index < 2; ++index) {
    direct[index] = std::make_unique<TDirectPlug>(Rate, settings[index]);
    EXPECT_TRUE(SameBits(instances[index]->Render(signal, Block), DirectBlock(*direct[index], signal))) << index;
    EXPECT_TRUE(SamePicture(OnScreen(uis[index]->Widget()), PictureAt(HostWindow({0, 300}), settings[index]),
                            "Lv2UiTwo-" + std::to_string(index)));
  }

  // The one left keeps its editor, whichever goes first.
  const size_t first = GetParam().Index;
  const size_t left = 1 - first;
  uis[first].reset();
  instances[first].reset();
  settings[left].Frequency = 44;
  instances[left]->Frequency = settings[left].Frequency;
  uis[left]->PortEvent(ptFrequency, settings[left].Frequency);
  direct[left]->Apply(settings[left]);
  EXPECT_TRUE(SameBits(RunBlock(*instances[left]), DirectBlock(*direct[left], signal)));
  IdleAWhile({uis[left].get()});
  EXPECT_TRUE(SamePicture(OnScreen(uis[left]->Widget()), PictureAt(HostWindow({0, 300}), settings[left]),
                          std::string("Lv2UiLeft-") + GetParam().What));
}

INSTANTIATE_TEST_SUITE_P(Orders, Lv2UiTwoInstances,
                         testing::Values(TFirstToGo{"first_goes_first", 0}, TFirstToGo{"second_goes_first", 1}));

}  // namespace
}  // namespace lv2test
