/*
 * Sends mouse events into a form and checks, through one shared log, which control gets each of
 * them, in what order and in whose coordinates. Two overlapping recording controls, A and B,
 * append their entries to the same log, so its order is the order of delivery across controls.
 * Most tests enter at the form with form coordinates; one enters at the screen and has to find the
 * window first. The capture and the control under the pointer are read through global functions,
 * so they are state that outlasts a single event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "tests/vcl/RecordingControl.h"
#include "tests/vcl/VclFixture.h"

namespace {

using Platform::TPoint;
using Platform::TRect;
using vcltest::TVclFixture;

using TTarget = vcltest::TRecordingControl;

class MouseRoutingTest : public TVclFixture {
 protected:
  // Members are initialised in the order they are declared. Form and Log must stay above A and B,
  // whose initialisers call Target and use both.
  TOwned<TForm> Form = NewRootComponent<TForm>();
  std::vector<std::u16string> Log;
  TTarget* A = Target(u"A", {0, 0, 40, 40});
  TTarget* B = Target(u"B", {20, 20, 60, 60});  // in front of A where they overlap

  // Bounds are left, top, right, bottom in the parent's coordinates. The name matters to the
  // tests, because each log entry starts with it.
  TTarget* Target(const char16_t* name, TRect bounds) {
    auto* target = NewComponent<TTarget>(Form.get(), &Log);
    target->SetName(name);
    target->SetBoundsRect(bounds);
    target->SetParent(Form.get());
    return target;
  }
  // The point is in the form's coordinates; the control logs it in its own. With the default shift
  // of 0 no button counts as held, which fits a release or a bare move.
  void Event(TMouseEventKind kind, TPoint at, TMouseButton button = mbLeft, TShiftState shift = 0) {
    Form->MouseEventAt(kind, button, shift, at);
  }
};

// The point (25,25) lies in both controls. B starts at (20,20), so it logs 5,5. The enter comes
// before the press and the click after the release.
TEST_F(MouseRoutingTest, APressReachesTheFrontMostControlUnderThePoint) {
  Event(TMouseEventKind::Down, {25, 25}, mbLeft, ssLeft);
  Event(TMouseEventKind::Up, {25, 25});
  EXPECT_EQ(Log, (std::vector<std::u16string>{u"B enter", u"B down 5,5", u"B up 5,5", u"B click"}));
}

TEST_F(MouseRoutingTest, ControlsThatAreNotHitOrDisabledLetThePressThrough) {
  // Each round gives B exactly one reason to be passed over: first it is enabled but answers the
  // hit test with 0, then it is solid but disabled.
  for (bool disable : {false, true}) {
    Log.clear();
    B->Solid = !disable ? false : true;
    B->SetEnabled(!disable);
    Event(TMouseEventKind::Down, {25, 25}, mbLeft, ssLeft);
    Event(TMouseEventKind::Up, {25, 25});
    // Guards the index below, which would wrap around on a shorter log.
    ASSERT_GE(Log.size(), 2u);
    // Counted from the end, because the pointer may already be on A in the second round and then
    // no enter is logged. The click takes the last place and the release the one before it. A
    // starts at (0,0), so its coordinates equal the form's.
    EXPECT_EQ(Log[Log.size() - 2], u"A up 25,25") << disable;
  }
}

// The point (50,50) is inside B and outside A, so without the capture the move and the release
// would go to B.
TEST_F(MouseRoutingTest, TheCaptureKeepsThePressedControlUntilRelease) {
  Event(TMouseEventKind::Down, {5, 5}, mbLeft, ssLeft);
  Event(TMouseEventKind::Move, {50, 50}, mbLeft, ssLeft);
  EXPECT_EQ(GetCaptureControl(), A);
  Event(TMouseEventKind::Up, {50, 50});
  EXPECT_EQ(GetCaptureControl(), nullptr);
  // Released outside: no click. Only now does the pointer arrive at B.
  Event(TMouseEventKind::Move, {51, 51});
  // A's leave follows its release, although the pointer was outside A long before: the capture
  // held it back. B then logs 51 - 20 = 31.
  EXPECT_EQ(Log, (std::vector<std::u16string>{u"A enter", u"A down 5,5", u"A move 50,50", u"A up 50,50", u"A leave",
                                              u"B enter", u"B move 31,31"}));
}

TEST_F(MouseRoutingTest, MovingAcrossControlsLeavesOneBeforeEnteringTheNext) {
  Event(TMouseEventKind::Move, {5, 5});
  Event(TMouseEventKind::Move, {30, 30});
  // The point (70,70) is outside both controls, so B is left and nothing is entered. Leaving the
  // window afterwards adds no second leave to the log.
  Event(TMouseEventKind::Move, {70, 70});  // the form itself
  Form->MouseLeftWindow();
  EXPECT_EQ(Log, (std::vector<std::u16string>{u"A enter", u"A move 5,5", u"A leave", u"B enter", u"B move 10,10",
                                              u"B leave"}));
  EXPECT_EQ(GetMouseControl(), nullptr);
}

// B is freed in the middle of a press, while it holds the capture and the pointer. Both globals
// must let go of it, or the release would be sent to a dead object.
TEST_F(MouseRoutingTest, AFreedControlLeavesNoCaptureOrPointerBehind) {
  Event(TMouseEventKind::Down, {25, 25}, mbLeft, ssLeft);
  TComponentDeleter()(B);
  EXPECT_EQ(GetCaptureControl(), nullptr);
  EXPECT_EQ(GetMouseControl(), nullptr);
  Event(TMouseEventKind::Up, {25, 25});
  // The release falls through to A, now the front control at that point. It is the last entry,
  // with no click after it, because A was not the control pressed.
  EXPECT_EQ(Log.back(), u"A up 25,25");
}

// Receives the menu's events. Menu must be set before the menu opens, since Popped reads it.
class TMenuHost : public TObject {
 public:
  std::vector<std::u16string> Log;
  TPopupMenu* Menu = nullptr;
  // Reads the component while the event runs, so the entry also shows that PopupComponent is set
  // before OnPopup fires.
  void Popped(TObject*) {
    Log.push_back(u"popup for " +
                  (Menu->PopupComponent() ? static_cast<TComponent*>(Menu->PopupComponent())->Name() : u"?"));
  }
  void Clicked(TObject* sender) { Log.push_back(u"click " + static_cast<TMenuItem*>(sender)->Caption); }
};

TEST_F(MouseRoutingTest, ARightClickOpensThePopupMenuForTheControl) {
  TMenuHost host;
  auto* menu = NewComponent<TPopupMenu>(Form.get());
  host.Menu = menu;
  menu->OnPopup = TNotifyEvent::Of<&TMenuHost::Popped>(&host);
  for (const char16_t* caption : {u"&Reset", u"-", u"Learn"}) {
    auto* item = NewComponent<TMenuItem>(menu->Items());
    item->Caption = caption;
    item->OnClick = TNotifyEvent::Of<&TMenuHost::Clicked>(&host);
    menu->Items()->Add(item);
  }
  B->SetPopupMenu(menu);
  // With the form at (100,100), the form point (30,30) becomes the screen point (130,130) expected
  // below.
  Form->SetBounds(100, 100, 200, 200);
  Event(TMouseEventKind::Down, {30, 30}, mbRight, ssRight);
  Event(TMouseEventKind::Up, {30, 30}, mbRight);
  ASSERT_TRUE(menu->IsOpen());
  EXPECT_EQ(menu->PopupComponent(), B);
  EXPECT_EQ(menu->PopupPoint(), (TPoint{130, 130}));
  TMenuWindow* window = ActiveMenuWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Bounds().TopLeft(), (TPoint{130, 130}));
  // Down twice passes over the separator to the last entry.
  window->KeyDown(vkDown);
  window->KeyDown(vkDown);
  EXPECT_EQ(window->SelectedItem()->Caption, u"Learn");
  // Return closes the menu and clicks the selected entry. The log then holds the popup before the
  // click.
  window->KeyDown(vkReturn);
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_EQ(host.Log, (std::vector<std::u16string>{u"popup for B", u"click Learn"}));

  // A right click on A, which has no menu, opens nothing.
  Event(TMouseEventKind::Up, {5, 5}, mbRight);
  EXPECT_EQ(ActiveMenuWindow(), nullptr);
}

// Inner sits at the panel's origin, the panel at (100,100) in the form and the form at (300,200),
// so Inner starts at screen (400,300). The press at (405,305) is therefore 5,5 and the release at
// (305,205) is -95,-95.
TEST_F(MouseRoutingTest, EventsAtScreenPointsFindTheWindowAndKeepTheCapture) {
  auto* panel = NewComponent<TCustomControl>(Form.get());
  panel->SetBounds(100, 100, 50, 50);
  panel->SetParent(Form.get());
  TTarget* inner = Target(u"Inner", {0, 0, 10, 10});
  // Target has already put the control on the form. Moving it to the panel makes its bounds count
  // from the panel's corner.
  inner->SetParent(panel);
  Form->SetBounds(300, 200, 200, 200);
  Form->Show();
  EXPECT_TRUE(MouseEventAtScreen(TMouseEventKind::Down, mbLeft, ssLeft, {405, 305}));
  EXPECT_EQ(GetCaptureControl(), inner);
  // Far outside, the capture still sends the event to the pressed control, in its coordinates.
  EXPECT_TRUE(MouseEventAtScreen(TMouseEventKind::Up, mbLeft, 0, {305, 205}));
  EXPECT_EQ(Log, (std::vector<std::u16string>{u"Inner enter", u"Inner down 5,5", u"Inner up -95,-95"}));
  // The same screen point as the release, but with the capture gone it is routed by position: form
  // point (5,5), which is A.
  EXPECT_TRUE(MouseEventAtScreen(TMouseEventKind::Move, mbLeft, 0, {305, 205}));
  EXPECT_EQ(Log.back(), u"A move 5,5");
  // This point is outside the form's bounds, so no window takes the event.
  EXPECT_FALSE(MouseEventAtScreen(TMouseEventKind::Move, mbLeft, 0, {5, 5}));
}

TEST_F(MouseRoutingTest, TheControlLosingTheCaptureIsTold) {
  struct TLoser : TGraphicControl {
    using TGraphicControl::TGraphicControl;
    // Starts as the control itself, a value the message would not bring here, so a message that
    // fails to arrive cannot pass for one naming A.
    TControl* NewHolder = this;
    void CMCaptureChanged(TMessage& m) override { NewHolder = reinterpret_cast<TControl*>(m.LParam); }
  };
  auto* loser = NewComponent<TLoser>(Form.get());
  SetCaptureControl(loser);
  SetCaptureControl(A);
  EXPECT_EQ(loser->NewHolder, A);
  SetCaptureControl(nullptr);
}

}  // namespace
