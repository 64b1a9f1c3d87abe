/*
 * Drives forms, panels and windowless children through inheritance of colours and fonts, layout,
 * hit testing, window creation, painting and input, on the window backend that the fixture exposes
 * as Backend. A probe logs notifications before passing them to its base class, counts its paints
 * and can fill itself with one colour, so results are read from the log, from bounds or from
 * screen pixels. Tests that inject input or wait for a repaint run ProcessMessages before they
 * check the outcome. Controls belong to an owner and sit in a parent, two separate links that
 * several tests set differently on purpose.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/DropFiles.h"
#include "platform/core/Input.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Touch.h"
#include "platform/core/Windows.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "tests/vcl/VclFixture.h"

namespace {

using Platform::TRect;
using Platform::TWindowHandle;
using vcltest::TVclFixture;

// Records the notifications it gets, by name.
class TProbe : public TGraphicControl {
 public:
  explicit TProbe(TComponent* owner, std::vector<std::u16string>* log = nullptr) : TGraphicControl(owner), Log(log) {}
  // Borrowed, and may be null: Make passes only the owner, so probes made that way stay silent
  // until a test sets this.
  std::vector<std::u16string>* Log;
  // Returned as the answer to a hit test; 0 makes the probe transparent to the mouse although its
  // bounds contain the point.
  int32_t HitResult = 1;
  TColor PaintColor = clNone;
  int Paints = 0;

 protected:
  // Entries read Name:what, so one log can serve several probes and still show which of them was
  // told first.
  void Note(const char16_t* what) {
    if (Log) Log->push_back(Name() + u":" + what);
  }
  void CMParentColorChanged(TMessage& m) override {
    Note(u"parent colour");
    TGraphicControl::CMParentColorChanged(m);
  }
  void CMParentFontChanged(TMessage& m) override {
    Note(u"parent font");
    TGraphicControl::CMParentFontChanged(m);
  }
  void CMVisibleChanged(TMessage& m) override {
    Note(u"visible");
    TGraphicControl::CMVisibleChanged(m);
  }
  void CMEnabledChanged(TMessage& m) override {
    Note(u"enabled");
    TGraphicControl::CMEnabledChanged(m);
  }
  void CMTextChanged(TMessage& m) override {
    Note(u"text");
    TGraphicControl::CMTextChanged(m);
  }
  void CMCursorChanged(TMessage& m) override {
    Note(u"cursor");
    TGraphicControl::CMCursorChanged(m);
  }
  void CMMouseEnter(TMessage& m) override {
    Note(u"enter");
    TGraphicControl::CMMouseEnter(m);
  }
  void CMMouseLeave(TMessage& m) override {
    Note(u"leave");
    TGraphicControl::CMMouseLeave(m);
  }
  // The base class is not asked, so the test alone decides the answer.
  void CMHitTest(TMessage& m) override { m.Result = HitResult; }
  void Paint() override {
    ++Paints;
    // The paint is counted even without a colour, which lets a test check that painting happened
    // without changing any pixels.
    if (PaintColor == clNone) return;
    Canvas()->Brush()->Color = PaintColor;
    // The rectangle is in the probe's own coordinates; its place in the parent's window is added
    // by the canvas.
    Canvas()->FillRect({0, 0, Width(), Height()});
  }
};

// Creates a control with its name and bounds set before it enters the parent, so the parent first
// meets it at its final size. A null parent leaves it detached, as needed by tests that give it a
// foreign window instead. Bounds are edges (left, top, right, bottom), unlike SetBounds, which
// takes a width and a height.
template <class T>
T* Make(TComponent* owner, TWinControl* parent, const char16_t* name, TRect bounds) {
  T* control = NewComponent<T>(owner);
  control->SetName(name);
  control->SetBoundsRect(bounds);
  if (parent) control->SetParent(parent);
  return control;
}

class ControlTest : public TVclFixture {
 protected:
  TOwned<TForm> Form = NewRootComponent<TForm>();
  std::vector<std::u16string> Log;

  // Like Make, but attaches the fixture's log at construction, so notifications caused by the
  // setup itself can be recorded too. Tests that compare the whole log clear it after creating
  // their probes.
  TProbe* Probe(TWinControl* parent, const char16_t* name, TRect bounds) {
    TProbe* probe = NewComponent<TProbe>(Form.get(), &Log);
    probe->SetName(name);
    probe->SetBoundsRect(bounds);
    probe->SetParent(parent);
    return probe;
  }
};

TEST_F(ControlTest, ColourAndFontChangesReachTheChildrenThatFollowTheirParent) {
  auto* panel = Make<TCustomControl>(Form.get(), Form.get(), u"Panel", {0, 0, 100, 100});
  TProbe* follower = Probe(panel, u"Follower", {0, 0, 10, 10});
  TProbe* own = Probe(panel, u"Own", {10, 0, 20, 10});
  // Giving a control its own colour or font ends its following of the parent for that value.
  own->SetColor(0x123456);
  own->Font()->SetColor(0x654321);
  Log.clear();

  // The change travels from the form through the panel to the probes. The panel is no probe and
  // logs nothing; Own is told as well, although it keeps its colour.
  Form->SetColor(0x3B3731);
  EXPECT_EQ(panel->Color(), 0x3B3731);
  EXPECT_EQ(follower->Color(), 0x3B3731);
  EXPECT_EQ(own->Color(), 0x123456);
  EXPECT_TRUE(follower->ParentColor());
  EXPECT_EQ(Log, (std::vector<std::u16string>{u"Follower:parent colour", u"Own:parent colour"}));

  Log.clear();
  Form->Font()->SetHeight(-20);
  EXPECT_EQ(follower->Font()->Height(), -20);
  EXPECT_TRUE(follower->ParentFont());
  // Only the colour of this font was set, yet its height stays at -11 too: the font follows its
  // parent as a whole or not at all.
  EXPECT_EQ(own->Font()->Height(), -11);
  EXPECT_FALSE(own->ParentFont());
  EXPECT_EQ(Log, (std::vector<std::u16string>{u"Follower:parent font", u"Own:parent font"}));

  // Turning the following back on takes the parent's values at once.
  own->SetParentColor(true);
  own->SetParentFont(true);
  EXPECT_EQ(own->Color(), 0x3B3731);
  EXPECT_EQ(own->Font()->Height(), -20);
}

// The style decides how input reaches a control (the capture on a press, clicks, double clicks,
// gestures) and whether its caption follows its name; a class gets its default without asking.
TEST_F(ControlTest, AFreshControlHasItsClassesDefaultStyle) {
  const TControlStyle control = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks | csGestures;
  struct TCase {
    const char* Class;
    const TControl* Fresh;
    TControlStyle Style;
  };
  // The fresh controls belong to the form and are freed with it; the table only points at them.
  // The form's class adds two flags to the common set, while a plain TCustomControl lacks
  // csAcceptsControls even though other tests parent children in it.
  const TCase cases[] = {
      {"TGraphicControl", NewComponent<TGraphicControl>(Form.get()), control},
      {"TCustomControl", NewComponent<TCustomControl>(Form.get()), control},
      {"TForm", Form.get(), control | csAcceptsControls | csPannable},
  };
  for (const TCase& c : cases) EXPECT_EQ(c.Fresh->ControlStyle(), c.Style) << c.Class;
}

TEST_F(ControlTest, ChangesNotifyOnlyWhenTheValueChanges) {
  TProbe* probe = Probe(Form.get(), u"P", {0, 0, 10, 10});
  // Drops what the setup logged; naming a control also changes its caption, for example.
  Log.clear();
  probe->SetVisible(true);
  probe->SetEnabled(true);
  probe->SetText(u"P");  // the caption followed the name
  probe->SetVisible(false);
  probe->SetEnabled(false);
  probe->SetText(u"New");
  probe->SetCursor(crHandPoint);
  // Repeats the value just set, so the expected log has one cursor entry, not two.
  probe->SetCursor(crHandPoint);
  EXPECT_EQ(Log, (std::vector<std::u16string>{u"P:visible", u"P:enabled", u"P:text", u"P:cursor"}));
}

TEST(MulDiv, RoundsHalvesAwayFromZero) {
  struct TCase {
    int32_t A, B, C, Expected;
  };
  // Among the cases, 3 * 3 / 2 is 4.5 and gives 5, with the sign mirrored for -4.5, while 5 / 4 is
  // 1.25 and gives 1. Division by zero gives -1. The product 2000000000 * 2 does not fit in 32
  // bits, so the intermediate value must be wider than the result.
  for (const TCase& c :
       {TCase{3, 3, 2, 5}, TCase{-3, 3, 2, -5}, TCase{5, 1, 4, 1}, TCase{6, 1, 4, 2}, TCase{-11, 144, 96, -17},
        TCase{7, 0, 3, 0}, TCase{1, 1, 0, -1}, TCase{2000000000, 2, 2, 2000000000}, TCase{3, -3, 2, -5}}) {
    EXPECT_EQ(MulDiv(c.A, c.B, c.C), c.Expected) << c.A << "*" << c.B << "/" << c.C;
  }
}

TEST_F(ControlTest, ScaleByScalesBoundsByTheirEdgesFontsAndMargins) {
  auto* panel = Make<TCustomControl>(Form.get(), Form.get(), u"Panel", {5, 5, 205, 105});
  TProbe* probe = Probe(panel, u"P", {11, 10, 44, 31});
  TProbe* follower = Probe(panel, u"F", {0, 0, 1, 1});
  probe->Font()->SetHeight(-12);  // its own font now
  probe->Margins()->SetMargins(2, 3, 4, 5);
  probe->Constraints()->MaxWidth = 100;
  panel->ScaleBy(3, 2);
  // Each edge is scaled and rounded by itself: 5 becomes 7.5 and rounds to 8, 205 becomes 307.5
  // and rounds to 308. The panel's own position is scaled along with its size.
  EXPECT_EQ(panel->BoundsRect(), (TRect{8, 8, 308, 158}));
  // Left 11 -> 17 (16.5), right 44 -> 66: width 49, not 33 * 1.5 rounded.
  EXPECT_EQ(probe->BoundsRect(), (TRect{17, 15, 66, 47}));
  EXPECT_EQ(probe->Font()->Height(), -18);
  // Margins round the same way: 3 * 1.5 is 4.5 and gives 5, and 5 * 1.5 is 7.5 and gives 8.
  EXPECT_EQ((std::vector<int32_t>{probe->Margins()->Left(), probe->Margins()->Top(), probe->Margins()->Right(),
                                  probe->Margins()->Bottom()}),
            (std::vector<int32_t>{3, 5, 6, 8}));
  EXPECT_EQ(probe->Constraints()->MaxWidth, 150);
  EXPECT_EQ(follower->Font()->Height(), -11);  // follows its parent's, which was not its own
  EXPECT_TRUE(follower->ParentFont());
}

TEST_F(ControlTest, AlignmentStacksChildrenAlongTheEdgesWithTheirMargins) {
  auto* panel = Make<TCustomControl>(Form.get(), Form.get(), u"Panel", {0, 0, 100, 80});
  TProbe* top = Probe(panel, u"Top", {0, 0, 10, 10});
  TProbe* bottom = Probe(panel, u"Bottom", {0, 0, 10, 15});
  TProbe* left = Probe(panel, u"Left", {0, 0, 20, 10});
  TProbe* client = Probe(panel, u"Client", {0, 0, 1, 1});
  top->SetAlign(alTop);
  bottom->SetAlign(alBottom);
  left->SetAlign(alLeft);
  client->SetAlignWithMargins(true);
  client->Margins()->SetMargins(1, 2, 3, 4);
  client->SetAlign(alClient);
  EXPECT_EQ(top->BoundsRect(), (TRect{0, 0, 100, 10}));
  EXPECT_EQ(bottom->BoundsRect(), (TRect{0, 65, 100, 80}));
  EXPECT_EQ(left->BoundsRect(), (TRect{0, 10, 20, 65}));
  // Top and bottom take the full width first, then left takes 20 pixels of what remains. That
  // leaves {20, 10, 100, 65} for the client, and its margins of 1, 2, 3 and 4 shrink this to {21,
  // 12, 97, 61}.
  EXPECT_EQ(client->BoundsRect(), (TRect{21, 12, 97, 61}));

  // Resizing the panel is enough to lay the children out again: with a height of 100 the bottom
  // strip starts at 100 - 15 = 85.
  panel->SetBounds(0, 0, 120, 100);
  EXPECT_EQ(bottom->BoundsRect(), (TRect{0, 85, 120, 100}));
  EXPECT_EQ(client->BoundsRect(), (TRect{21, 12, 117, 81}));
  // A hidden child gives up its strip, so the left one now starts at 0 instead of 10.
  top->SetVisible(false);
  EXPECT_EQ(left->BoundsRect(), (TRect{0, 0, 20, 85}));
}

TEST_F(ControlTest, AnchorsKeepDistancesToTheEdgesTheyHold) {
  auto* panel = Make<TCustomControl>(Form.get(), Form.get(), u"Panel", {0, 0, 100, 100});
  struct TCase {
    TAnchors Anchors;
    TRect Expected;
  };
  // The panel grows by 50 in both directions. A control held on the right or bottom alone moves by
  // 50, one held on both sides stretches by 50, and one held on neither horizontal side moves by
  // half the growth, from 10 to 35.
  const TCase cases[] = {{akLeft | akTop, {10, 10, 30, 30}},
                         {akRight | akBottom, {60, 60, 80, 80}},
                         {akLeft | akRight | akTop, {10, 10, 80, 30}},
                         {akTop, {35, 10, 55, 30}}};
  std::vector<TProbe*> probes;
  for (const TCase& c : cases) {
    // The probes share one owner, so each needs its own name: A0, A1 and so on. They start from
    // the same bounds, which leaves the anchors as the only difference.
    TProbe* probe = Probe(panel, (u"A" + IntToStr(static_cast<int64_t>(probes.size()))).c_str(), {10, 10, 30, 30});
    probe->SetAnchors(c.Anchors);
    probes.push_back(probe);
  }
  panel->SetBounds(0, 0, 150, 150);
  for (size_t i = 0; i < probes.size(); ++i) EXPECT_EQ(probes[i]->BoundsRect(), cases[i].Expected) << i;
}

TEST_F(ControlTest, ControlAtPosRespectsZOrderEnablingAndHitTests) {
  TProbe* back = Probe(Form.get(), u"Back", {0, 0, 50, 50});
  TProbe* front = Probe(Form.get(), u"Front", {10, 10, 30, 30});
  // Both probes cover this point; the one created later lies in front and wins.
  EXPECT_EQ(Form->ControlAtPos({15, 15}, false), front);
  EXPECT_EQ(Form->ControlAtPos({5, 5}, false), back);
  EXPECT_EQ(Form->ControlAtPos({60, 60}, false), nullptr);
  front->SetEnabled(false);
  // A disabled control lets the search fall through to the one behind it, unless the second
  // argument asks for disabled ones too.
  EXPECT_EQ(Form->ControlAtPos({15, 15}, false), back);
  EXPECT_EQ(Form->ControlAtPos({15, 15}, true), front);
  front->SetEnabled(true);
  front->HitResult = 0;
  // The bounds still contain the point, but an answer of 0 to the hit test sends the search on to
  // the next control.
  EXPECT_EQ(Form->ControlAtPos({15, 15}, false), back);
  front->HitResult = 1;
  back->BringToFront();
  EXPECT_EQ(Form->ControlAtPos({15, 15}, false), back);
  front->SetVisible(false);
  back->SendToBack();
  // Even behind the other probe it is found, because a hidden control takes no part in the search.
  EXPECT_EQ(Form->ControlAtPos({15, 15}, false), back);
}

TEST_F(ControlTest, WindowsAreMadeOnDemandInsideTheirParentsWindow) {
  auto* panel = Make<TCustomControl>(Form.get(), Form.get(), u"Panel", {5, 6, 50, 40});
  EXPECT_FALSE(Form->HandleAllocated());
  // Asking the child for its handle makes the form's window first, since a child window needs its
  // parent's window to exist.
  const TWindowHandle panelWindow = panel->Handle();
  ASSERT_TRUE(Form->HandleAllocated());
  EXPECT_EQ(Platform::WindowParent(panelWindow), Form->Handle());
  EXPECT_EQ(Platform::WindowBoundsInParent(panelWindow), (TRect{5, 6, 50, 40}));
  EXPECT_FALSE(Form->Showing());  // forms stay hidden until shown
  EXPECT_EQ(TWinControl::FindControl(panelWindow), panel);

  // Detached, the panel has no window; given a foreign window it lives there.
  panel->SetParent(nullptr);
  EXPECT_FALSE(panel->HandleAllocated());
  EXPECT_FALSE(Platform::IsWindowHandleValid(panelWindow));
  // With neither a parent nor a parent window there is nowhere to make a window, so asking for the
  // handle throws instead of returning a null one.
  EXPECT_THROW(panel->Handle(), EInvalidOperation);
  Platform::TWindowParams foreign;
  foreign.Bounds = {0, 0, 400, 300};
  foreign.Style = Platform::wsVisible;
  const TWindowHandle host = Platform::CreateWindowHandle(foreign);
  panel->SetParentWindow(host);
  ASSERT_TRUE(panel->HandleAllocated());  // visible in a window: made at once
  EXPECT_EQ(Platform::WindowParent(panel->Handle()), host);
  EXPECT_TRUE(panel->Showing());
  panel->SetParentWindow(Form->Handle());
  EXPECT_EQ(Platform::WindowParent(panel->Handle()), Form->Handle());
  // Showing depends on the whole chain: the panel now sits in the form's window, and the form has
  // not been shown.
  EXPECT_FALSE(panel->Showing());
}

TEST_F(ControlTest, AWindowGoneWithItsForeignParentIsMadeAgainWhenNeeded) {
  Platform::TWindowParams foreign;
  foreign.Bounds = {0, 0, 400, 300};
  const TWindowHandle host = Platform::CreateWindowHandle(foreign);
  auto* panel = Make<TCustomControl>(Form.get(), nullptr, u"Panel", {0, 0, 50, 40});
  panel->SetParentWindow(host);
  ASSERT_TRUE(panel->HandleAllocated());
  Platform::DestroyWindowHandle(host);
  // Destroying the host takes the panel's window with it, and the control has to forget its handle
  // at that moment instead of keeping a stale one.
  EXPECT_FALSE(panel->HandleAllocated());
}

// A host hands the editor a window of the window system, which the platform did not make.
TEST_F(ControlTest, APanelLivesInAForeignWindowOfTheWindowSystemAndGoesWithIt) {
  const TWindowHandle host = Backend->CreateForeignWindow({100, 100, 500, 400});
  auto* panel = Make<TCustomControl>(Form.get(), nullptr, u"Panel", {10, 20, 50, 40});
  TProbe* probe = Probe(panel, u"P", {0, 0, 5, 5});
  probe->PaintColor = 0x0000FF;
  panel->SetParentWindow(host);
  ASSERT_TRUE(panel->HandleAllocated());
  EXPECT_EQ(Platform::WindowParent(panel->Handle()), host);
  Platform::ProcessMessages();
  // The host starts at (100, 100) and the panel at (10, 20) inside it, which puts the probe's
  // corner at (110, 120). TColor keeps red in its low byte while a screen pixel is alpha, red,
  // green, blue, so 0x0000FF reads back as 0xFFFF0000.
  EXPECT_EQ(Backend->ScreenPixel(110, 120), 0xFFFF0000u) << "painted at its place in the host's window";

  // A window nobody vouches for cannot take it: the failure is reported, and the panel is not left
  // behind in the old window.
  const TWindowHandle oldWindow = panel->Handle();
  EXPECT_THROW(panel->SetParentWindow(0x123456), EOutOfResources);
  EXPECT_FALSE(Platform::IsWindowHandleValid(oldWindow));

  panel->SetParentWindow(host);
  ASSERT_TRUE(panel->HandleAllocated());
  // The host sizes its editor's window: the panel follows, as if its own bounds had been set.
  struct TResizeRecorder {
    int Count = 0;
    void Resized(TObject*) { ++Count; }
  } resizes;
  panel->OnResize = TNotifyEvent::Of<&TResizeRecorder::Resized>(&resizes);
  // Position and size both change in this one configure event, yet OnResize is expected once.
  Backend->InjectConfigure(panel->Handle(), {30, 40, 90, 70});
  Platform::ProcessMessages();
  EXPECT_EQ(panel->BoundsRect(), (TRect{30, 40, 90, 70}));
  EXPECT_EQ(resizes.Count, 1);
  Backend->DestroyForeignWindow(host);
  // The host is destroyed on the window system's side, so messages are processed before the
  // control is expected to have dropped its handle.
  Platform::ProcessMessages();
  EXPECT_FALSE(panel->HandleAllocated());
}

TEST_F(ControlTest, WindowlessChildrenPaintInTheirParentsWindowAtTheirPlace) {
  TProbe* probe = Probe(Form.get(), u"P", {10, 20, 15, 25});
  probe->PaintColor = 0x0000FF;
  Form->SetBounds(100, 50, 60, 60);
  Form->Show();
  Platform::ProcessMessages();
  EXPECT_EQ(probe->Paints, 1);
  // The form's corner is at (100, 50), so the probe covers x from 110 to 114 and y from 70 to 74.
  // Right and bottom edges are exclusive: (114, 74) is the last painted pixel and x = 115 is
  // already outside.
  EXPECT_EQ(Backend->ScreenPixel(110, 70), 0xFFFF0000u);
  EXPECT_EQ(Backend->ScreenPixel(114, 74), 0xFFFF0000u);
  EXPECT_NE(Backend->ScreenPixel(115, 74), 0xFFFF0000u);
  EXPECT_NE(Backend->ScreenPixel(109, 70), 0xFFFF0000u);
  probe->Invalidate();
  Platform::ProcessMessages();
  EXPECT_EQ(probe->Paints, 2);
  probe->SetVisible(false);
  Platform::ProcessMessages();
  // Hiding may repaint the parent, but must not paint the hidden child once more.
  EXPECT_EQ(probe->Paints, 2);
}

TEST_F(ControlTest, FreeNotificationClearsThePopupMenuOfAControl) {
  TProbe* probe = Probe(Form.get(), u"P", {0, 0, 10, 10});
  {
    auto module = NewRootComponent<TDataModule>();
    auto* menu = NewComponent<TPopupMenu>(module.get());
    probe->SetPopupMenu(menu);
    // The menu belongs to a data module, not to the form. Leaving this block frees the module with
    // its menu while the probe lives on, so the probe must be told to clear its reference.
    EXPECT_EQ(probe->PopupMenu(), menu);
  }
  EXPECT_EQ(probe->PopupMenu(), nullptr);
}

TEST_F(ControlTest, ParentFreesItsChildControlsWhoeverOwnsThem) {
  auto other = NewRootComponent<TComponent>();
  auto* panel = Make<TCustomControl>(Form.get(), Form.get(), u"Panel", {0, 0, 50, 50});
  auto* child = Make<TProbe>(other.get(), panel, u"Child", {0, 0, 5, 5});
  child->Log = &Log;
  // The child sits in the panel but belongs to another root. Freeing the panel frees the child
  // too, which must also remove it from that owner's list, or the owner would later free it a
  // second time.
  TComponentDeleter()(panel);
  EXPECT_EQ(other->ComponentCount(), 0);
  EXPECT_EQ(Form->ControlCount(), 0);
}

TEST_F(ControlTest, CanvasFreesTheResourcesItsControlNeverUses) {
  TProbe* probe = Probe(Form.get(), u"P", {0, 0, 10, 10});
  probe->Canvas()->Font()->SetHeight(-30);
  probe->Canvas()->Brush()->Color = clWhite;
  EXPECT_TRUE(probe->Canvas()->HasFont() && probe->Canvas()->HasBrush());
  // The font and the brush were changed but nothing was drawn with them, so both are given up,
  // including the values just set.
  probe->Canvas()->FreeUnusedResources();
  EXPECT_FALSE(probe->Canvas()->HasFont() || probe->Canvas()->HasBrush() || probe->Canvas()->HasPen());
  // Without a window under it the canvas cannot draw.
  EXPECT_THROW(probe->Canvas()->Handle(), EInvalidOperation);
}

TEST_F(ControlTest, OpacityAndOutsideRectanglesFollowStyleAndAlpha) {
  TProbe* probe = Probe(Form.get(), u"P", {0, 0, 10, 8});
  EXPECT_EQ(probe->GetRect_Opacity(), TRect{});
  probe->SetControlStyle(probe->ControlStyle() | csOpaque);
  EXPECT_EQ(probe->GetRect_Opacity(), (TRect{0, 0, 10, 8}));
  probe->SetPaintAlpha(255);
  // Setting a paint alpha, here 255, empties the opaque rectangle although csOpaque is still in
  // the style. The outside rectangle keeps the full size.
  EXPECT_EQ(probe->GetRect_Opacity(), TRect{});
  EXPECT_EQ(probe->GetRect_Outside(), (TRect{0, 0, 10, 8}));
  EXPECT_EQ(probe->GetRgn_BaseClip().BoundingBox(), (TRect{0, 0, 10, 8}));
}

TEST_F(ControlTest, TheControlUnderAScreenPointIncludesDisabledOnesWhenAsked) {
  Form->SetBounds(200, 100, 100, 100);
  auto* panel = Make<TCustomControl>(Form.get(), Form.get(), u"Panel", {10, 10, 90, 90});
  TProbe* label = Probe(panel, u"Label", {5, 5, 25, 25});
  label->SetEnabled(false);
  Form->Show();
  // The form starts at (200, 100), the panel at (210, 110) and the label at (215, 115), so the
  // point (220, 120) lies in all three. The deepest one that qualifies is returned.
  EXPECT_EQ(FindDragTarget({220, 120}, true), label);
  EXPECT_EQ(FindDragTarget({220, 120}, false), panel);
  // This point is left of and above the panel, so only the form itself remains.
  EXPECT_EQ(FindDragTarget({205, 105}, false), Form.get());
  EXPECT_EQ(FindDragTarget({5, 5}, true), nullptr);
}

// A form that navigates with Enter.
class TDialogForm : public TForm {
 public:
  using TForm::TForm;

 protected:
  // Claims Enter and refuses other keys; the result is what a reflected key-down sent to a child
  // returns.
  void CMDialogKey(TMessage& message) override { message.Result = message.WParam == vkReturn ? 1 : 0; }
};

// The reflected key-down answers for the form's navigation; the key message itself is the control's to
// handle, and reaches its key events.
TEST_F(ControlTest, AReflectedKeyAnswersForNavigationAndTheKeyMessageReachesTheKeyEvents) {
  struct TKeys {
    std::vector<uint16_t> Down;
    void KeyDown(TObject*, uint16_t& key, TShiftState) { Down.push_back(key); }
  } keys;
  auto form = NewRootComponent<TDialogForm>();
  auto* panel = Make<TCustomControl>(form.get(), form.get(), u"Panel", {0, 0, 10, 10});
  panel->OnKeyDown = TKeyEvent::Of<&TKeys::KeyDown>(&keys);
  // The key goes in as the platform's code, while the form compares it with the virtual key code,
  // so it must have been translated on the way to CMDialogKey.
  EXPECT_EQ(panel->Perform(cnKeyDown, Platform::kcEnter), 1);
  EXPECT_EQ(panel->Perform(cnKeyDown, Platform::kcUp), 0);
  EXPECT_TRUE(keys.Down.empty()) << "the reflection is not the key's handling";
  // Sent straight to the window, the keys reach OnKeyDown as virtual key codes, Enter included,
  // although the form claims it for navigation.
  Platform::SendWindowMessage(panel->Handle(), Platform::msgKeyDown, Platform::kcUp, 0);
  Platform::SendWindowMessage(panel->Handle(), Platform::msgKeyDown, Platform::kcEnter, 0);
  EXPECT_EQ(keys.Down, (std::vector<uint16_t>{vkUp, vkReturn})) << "a sent key is not reflected";
}

TEST_F(ControlTest, AWindowlessCanvasDrawsAtItsPlaceClippedToIt) {
  Form->SetBounds(0, 0, 50, 50);
  Form->Show();
  TProbe* probe = Probe(Form.get(), u"P", {10, 10, 14, 14});
  // Runs the pending paints first, so that none of them is left to cover what is drawn directly
  // below.
  Platform::ProcessMessages();
  probe->Canvas()->Brush()->Color = 0x00FF00;
  // The rectangle reaches far beyond the probe on each side. Shifted to (10, 10) and clipped to 4
  // by 4 pixels, it may touch only x and y from 10 to 13.
  probe->Canvas()->FillRect({-5, -5, 100, 100});
  EXPECT_EQ(Backend->ScreenPixel(10, 10), 0xFF00FF00u);
  EXPECT_EQ(Backend->ScreenPixel(13, 13), 0xFF00FF00u);
  EXPECT_NE(Backend->ScreenPixel(14, 14), 0xFF00FF00u);
  EXPECT_NE(Backend->ScreenPixel(9, 9), 0xFF00FF00u);
}

TEST_F(ControlTest, ShowHintFollowsTheParentUntilSetOnTheControl) {
  auto* panel = Make<TCustomControl>(Form.get(), Form.get(), u"Panel", {0, 0, 50, 50});
  TProbe* follower = Probe(panel, u"Follower", {0, 0, 5, 5});
  TProbe* own = Probe(panel, u"Own", {0, 0, 5, 5});
  // An explicit value ends the following even when it is false, so the later change on the form no
  // longer reaches this probe.
  own->SetShowHint(false);
  Form->SetShowHint(true);
  EXPECT_TRUE(panel->ShowHint());
  EXPECT_TRUE(follower->ShowHint());
  EXPECT_TRUE(follower->ParentShowHint());
  EXPECT_FALSE(own->ShowHint());
  EXPECT_FALSE(own->ParentShowHint());
}

// A container that notes the messages a control framework overrides to keep its own books.
class TListeningPanel : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  std::vector<std::u16string> Heard;
  Platform::TProximityEvaluation Answered;

 protected:
  void CMControlChange(TMessage& m) override {
    // WParam carries the child as a pointer, and a non-zero LParam means it was inserted rather
    // than removed.
    Heard.push_back((m.LParam ? u"inserted " : u"removed ") + reinterpret_cast<TControl*>(m.WParam)->Name());
    TCustomControl::CMControlChange(m);
  }
  void WMDropFiles(TMessage& m) override {
    Heard.push_back(u"dropped " + IntToStr(static_cast<int32_t>(Platform::DroppedFileCount(m.WParam))));
    TCustomControl::WMDropFiles(m);
  }
  void WMTouchHitTesting(TMessage& m) override {
    // The base class has to run first: it writes the packed evaluation into the result, which is
    // then unpacked.
    TCustomControl::WMTouchHitTesting(m);
    Answered = Platform::UnpackProximityEvaluation(m.Result);
    Heard.push_back(u"touch hit test");
  }
};

TEST_F(ControlTest, ContainersHearOfChildrenDropsAndTouchHitTestsThroughTheirHandlers) {
  auto* panel = Make<TListeningPanel>(Form.get(), Form.get(), u"Panel", {100, 100, 200, 200});
  Form->SetBounds(0, 0, 400, 400);
  Form->Show();
  TProbe* child = Probe(panel, u"Child", {0, 0, 10, 10});
  // Moving the child to another parent is what makes the panel hear of a removal; the child itself
  // stays alive.
  child->SetParent(Form.get());
  Platform::AcceptDroppedFiles(panel->Handle(), true);
  Backend->InjectFileDrop(panel->ClientToScreen({5, 5}), {u"/a.wav", u"/b.wav"});
  Platform::RegisterTouchWindow(panel->Handle(), 0);
  Platform::RegisterTouchHitTesting(panel->Handle(), true);
  // A finger just left of the panel whose contact reaches 10 pixels into it.
  const Platform::TPoint beside = panel->ClientToScreen({-5, 50});
  // Positions and contact size are given in hundredths of a pixel. The contact is 30 pixels wide
  // around x = 95, so it spans 80 to 110 and overlaps the panel, which starts at 100, by 10
  // pixels.
  Backend->InjectTouch({{1, {beside.X * 100, beside.Y * 100}, Platform::tfDown, {3000, 3000}}});
  Platform::ProcessMessages();
  // The platform asks where the finger lands as it routes the report; the drop comes as a message.
  EXPECT_EQ(panel->Heard,
            (std::vector<std::u16string>{u"inserted Child", u"removed Child", u"touch hit test", u"dropped 2"}));
  EXPECT_EQ(panel->Answered.Score, 5) << "the default evaluates the client area";
  // The answer moves the point from outside the panel to the nearest place on its left edge, at
  // the same height.
  EXPECT_EQ(panel->Answered.AdjustedPoint, panel->ClientToScreen({0, 50}));
}

TEST_F(ControlTest, ZOrderOfWindowedChildrenMovesTheirWindows) {
  auto* first = Make<TCustomControl>(Form.get(), Form.get(), u"First", {0, 0, 10, 10});
  auto* second = Make<TCustomControl>(Form.get(), Form.get(), u"Second", {0, 0, 10, 10});
  auto* third = Make<TCustomControl>(Form.get(), Form.get(), u"Third", {0, 0, 10, 10});
  const TWindowHandle form = Form->Handle();
  auto frontToBack = [&] { return Platform::WindowChildren(form); };
  // The window list runs from front to back while Controls runs from back to front, so the child
  // created last comes first here.
  EXPECT_EQ(frontToBack(), (std::vector<TWindowHandle>{third->Handle(), second->Handle(), first->Handle()}));
  first->BringToFront();
  EXPECT_EQ(frontToBack(), (std::vector<TWindowHandle>{first->Handle(), third->Handle(), second->Handle()}));
  // The front child is last in the control list, so windows and controls have to be reordered
  // together.
  EXPECT_EQ(Form->Controls(2), first);
  third->SendToBack();
  EXPECT_EQ(frontToBack(), (std::vector<TWindowHandle>{first->Handle(), second->Handle(), third->Handle()}));
  EXPECT_EQ(Form->Controls(0), third);
}

}  // namespace
