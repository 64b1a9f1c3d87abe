/*
 * Drives the popup menu through the headless platform as a user or a host would: by mouse, keys,
 * touch and navigation commands. The tests open it, mostly by a right click on the knob, and check
 * the rows, the hot row, the window's place, focus and capture, and that a choice closes the menu
 * before the item's handler runs. Others take something away while the menu is open, such as an
 * item, the pointer or the owning window, and expect it to close. Row numbers count the rows
 * shown, not the items.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/NativeWindows.h"
#include "platform/core/Touch.h"
#include "platform/core/Windows.h"
#include "platform/vcl/FormResources.h"
#include "platform/vcl/Forms.h"
#include "src/controls/QuickDispMetrics.h"
#include "tests/menus/MenusFixture.h"

namespace menustest {
namespace {

using Platform::TPoint;
using Platform::TRect;
using TTexts = std::vector<std::u16string>;

// With MakeItems the rows are 0 to 4, where 1 is a separator and 3 is disabled, so the hot row can
// be 0, 2 or 4. The tests below rely on these numbers.
class QuickPopupMenuTest : public TMenusFixture {
 protected:
  // The menu of the pictures: a separator, a checked and a disabled item among plain ones.
  void MakeItems() {
    Item(u"&Reset");
    Item(u"-");
    Item(u"Automate &volume", true, true);
    Item(u"Disabled entry", false);
    Item(u"&Last one");
  }
  void OpenOnKnob() {
    // The middle of the knob, which is 40 pixels wide and high. The menu's panel gets its top left
    // corner here.
    RightClick(KnobPoint(20, 20));
    ASSERT_TRUE(Menu->IsOpen());
  }
  uint32_t ScreenPixel(TPoint point) const { return Backend->ScreenPixel(point.X, point.Y); }
};

TEST_F(QuickPopupMenuTest, ARightClickOpensTheMenuAtThePointerInAPopupWindowOverTheHost) {
  MakeItems();
  std::vector<bool> openWhenAsked;
  // The event needs an object and a method, so a local struct notes whether the menu was open when
  // asked. It lives as long as the test body, which does no more with the menu after closing it.
  struct TWatcher {
    std::vector<bool>* Open;
    TQuickPopupMenu* Menu;
    void Popup(TObject* sender) {
      Open->push_back(Menu->IsOpen());
      EXPECT_EQ(sender, Menu);
    }
  } watcher{&openWhenAsked, Menu};
  Menu->OnPopup = TNotifyEvent::Of<&TWatcher::Popup>(&watcher);
  // Remembered before the menu takes the focus, to see below that closing gives it back.
  const Platform::TWindowHandle previousFocus = Platform::FocusWindow();
  OpenOnKnob();
  EXPECT_EQ(openWhenAsked, std::vector<bool>{false}) << "OnPopup runs before the window opens";
  EXPECT_EQ(Menu->PopupComponent(), Knob);
  EXPECT_EQ(ActiveQuickPopupMenu(), Menu);

  TQuickMenuWindow& window = Window();
  // Kept by value because the window object goes when the menu closes, while the handle can still
  // be asked about.
  const Platform::TWindowHandle handle = window.Handle();
  EXPECT_EQ(window.ClientToScreen(window.PanelRect().TopLeft()), KnobPoint(20, 20));
  EXPECT_EQ(Platform::WindowParent(handle), 0) << "a top-level window";
  EXPECT_TRUE(Platform::IsNativeWindow(handle));
  EXPECT_TRUE(Backend->IsNativeWindowShown(handle));
  EXPECT_EQ(Platform::WindowStyle(handle) & (Platform::wsPopup | Platform::wsTranslucent),
            Platform::wsPopup | Platform::wsTranslucent);
  // Ten pixels right of and below the click, so the point is on the knob and under the menu at
  // once.
  EXPECT_EQ(Platform::WindowAtScreenPoint(KnobPoint(30, 30)), handle) << "in front of the host";
  EXPECT_EQ(Platform::MouseCaptureWindow(), handle);
  EXPECT_EQ(Platform::FocusWindow(), handle);
  const TRect panel = window.PanelRect();
  EXPECT_EQ(ScreenPixel(window.ClientToScreen({panel.Right - 4, panel.Top + 3})), PopupStyle().Panel());

  Menu->CloseMenu();
  EXPECT_FALSE(Platform::IsWindowHandleValid(handle));
  EXPECT_EQ(Platform::MouseCaptureWindow(), 0);
  EXPECT_EQ(Platform::FocusWindow(), previousFocus);
  EXPECT_EQ(ScreenPixel(KnobPoint(30, 30)), Knob->Colour) << "the knob shows again";
  EXPECT_EQ(OpenPopupMenu(), nullptr);
}

TEST_F(QuickPopupMenuTest, TheRowsAreTheVisibleItemsInOrderWithTheirStates) {
  MakeItems();
  // An invisible item before the last separator leaves no row, so that separator ends the menu and
  // is reduced away.
  Item(u"Hidden", true, false, false);
  Item(u"-");
  OpenOnKnob();
  EXPECT_EQ(RowTexts(), (TTexts{u"Reset", u"-", u"Automate volume", u"Disabled entry", u"Last one"}))
      << "the trailing separator reduced away, as the menu's default asks";
  TQuickMenuWindow& window = Window();
  EXPECT_TRUE(window.Choosable(0));
  EXPECT_FALSE(window.Choosable(1)) << "a separator";
  EXPECT_FALSE(window.Choosable(3)) << "disabled";
  const TPopupMenuSizes& sizes = window.Sizes();
  // Five rows remain: four of full height and the separator with its own, lower height.
  EXPECT_EQ(window.PanelRect().Height(), 2 * sizes.Padding + 4 * sizes.RowHeight + sizes.LineHeight);
  EXPECT_EQ(window.RowRect(2).Top, window.RowRect(1).Bottom);

  // The check column shows a mark for the checked item only.
  auto marked = [&](int row) {
    const TRect rect = window.RowRect(row);
    for (int32_t y = rect.Top; y < rect.Bottom; ++y)
      for (int32_t x = rect.Left + 4; x < rect.Left + sizes.TextLeft - 2; ++x)
        if (ScreenPixel(window.ClientToScreen({x, y})) != PopupStyle().Panel()) return true;
    return false;
  };
  EXPECT_TRUE(marked(2));
  EXPECT_FALSE(marked(0));
  EXPECT_FALSE(marked(4));
}

// The knob menu: "&Reset" and a separator that the host's entries follow, no automatic hot keys or line
// reduction; the popup handler makes the separator invisible before anything is added.
TEST_F(QuickPopupMenuTest, TheKnobMenuShowsResetAloneWhenTheHostAddsNothing) {
  Menu->AutoHotkeys = maManual;
  Menu->AutoLineReduction = maManual;
  Item(u"&Reset");
  Item(u"-");
  // Stands in for the host's part of the knob menu. At each opening it hides the separator,
  // deletes what followed the first two items and adds the entries again.
  struct THostEntries {
    TQuickPopupMenu* Menu;
    std::vector<std::u16string> Entries;
    void Popup(TObject*) {
      TMenuItem* root = Menu->Items();
      // The separator is hidden and not deleted, so the two designed items keep their places and
      // the loop below can stop at a count of two.
      root->Items(1)->Visible = false;
      while (root->Count() > 2) root->Delete(root->Count() - 1);
      for (const std::u16string& entry : Entries) {
        auto* item = NewComponent<TMenuItem>(root);
        item->Caption = entry;
        root->Add(item);
      }
    }
  } host{Menu, {}};
  Menu->OnPopup = TNotifyEvent::Of<&THostEntries::Popup>(&host);
  OpenOnKnob();
  EXPECT_EQ(RowTexts(), TTexts{u"Reset"});
  EXPECT_EQ(Window().PanelRect().Height(), 2 * Window().Sizes().Padding + Window().Sizes().RowHeight);
  Menu->CloseMenu();

  host.Entries = {u"Automate", u"Follow a controller"};
  // The menu is still open at the second right click. The handler clears the old entries before it
  // adds new ones, so they do not pile up.
  OpenOnKnob();
  OpenOnKnob();
  EXPECT_EQ(RowTexts(), (TTexts{u"Reset", u"Automate", u"Follow a controller"})) << "opened twice, added once";
  EXPECT_EQ(Window().Rows()[1].HotKey, 0) << "no automatic hot keys";
}

TEST_F(QuickPopupMenuTest, TheHotRowFollowsTheMouseOverItemsThatCanBeChosen) {
  MakeItems();
  OpenOnKnob();
  TQuickMenuWindow& window = Window();
  EXPECT_EQ(window.HotRow(), -1);
  // A pixel of row 0's text area before any highlight, compared again at the end to see that
  // nothing of the highlight stays behind.
  const uint32_t text = ScreenPixel(RowPoint(0));
  MoveTo(RowPoint(0));
  EXPECT_EQ(window.HotRow(), 0);
  const TRect row = window.RowRect(0);
  // Near the right end of the row, clear of its text, so the pixel is either the highlight or the
  // bare panel.
  const TPoint inside = window.ClientToScreen({row.Right - 6, row.Top + 2});
  EXPECT_EQ(ScreenPixel(inside), PopupStyle().Hot()) << "the highlight is drawn";
  MoveTo(RowPoint(2));
  EXPECT_EQ(window.HotRow(), 2);
  EXPECT_EQ(ScreenPixel(inside), PopupStyle().Panel()) << "and leaves the row left";
  // A row that cannot be chosen takes the highlight away; it does not stay on the last good row.
  for (int unchoosable : {1, 3}) {
    MoveTo(RowPoint(unchoosable));
    EXPECT_EQ(window.HotRow(), -1) << "row " << unchoosable << " cannot be chosen";
  }
  MoveTo(RowPoint(4));
  // The point is 180 pixels to the right of where the menu opened, beyond its edge. The row lit
  // just before has to go dark although the pointer is on no other row.
  MoveTo(KnobPoint(200, 20));
  EXPECT_EQ(window.HotRow(), -1) << "outside the menu";
  EXPECT_EQ(ScreenPixel(RowPoint(0)), text);
}

TEST_F(QuickPopupMenuTest, AClickOnAnItemClosesTheMenuThenRunsItsOnClick) {
  MakeItems();
  OpenOnKnob();
  const Platform::TWindowHandle handle = Window().Handle();
  // Neither click may close the menu, or RowPoint would have no window to ask for the next one.
  Click(RowPoint(3));
  Click(RowPoint(1));
  EXPECT_TRUE(Menu->IsOpen()) << "a disabled item and a separator choose nothing";
  Click(RowPoint(2));
  // The recorded text is the item's caption, so the ampersand is still in it.
  EXPECT_EQ(Clicks, TTexts{u"Automate &volume"});
  EXPECT_EQ(OpenAtClick, std::vector<bool>{false});
  EXPECT_FALSE(Platform::IsWindowHandleValid(handle));
}

TEST_F(QuickPopupMenuTest, AClickOutsideClosesTheMenuWithoutChoosing) {
  MakeItems();
  int knobPresses = 0;
  struct TPresses {
    int* Count;
    void Down(TObject*, TMouseButton, TShiftState, int32_t, int32_t) { ++*Count; }
  } presses{&knobPresses};
  Knob->OnMouseDown = TMouseEvent::Of<&TPresses::Down>(&presses);
  OpenOnKnob();
  // Drops whatever the opening right click counted on the knob, so that the count is of the
  // closing click alone.
  knobPresses = 0;
  const Platform::TWindowHandle handle = Window().Handle();
  // Moves the menu down off the knob, so that a press there would reach the knob if the menu did
  // not take it.
  Window().SetBounds(Window().Left(), Window().Top() + 60, Window().Width(), Window().Height());
  // Press and release are sent apart because they do different things: the press hides the window,
  // but the menu counts as open until the release has arrived too.
  Backend->InjectMouseDown(Platform::pbLeft, KnobPoint(10, 10));
  Pump();
  EXPECT_FALSE(Platform::IsWindowShowing(handle)) << "hidden at the press";
  EXPECT_TRUE(Menu->IsOpen());
  Backend->InjectMouseUp(Platform::pbLeft, KnobPoint(10, 10));
  Pump();
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_TRUE(Clicks.empty());
  EXPECT_EQ(knobPresses, 0) << "the click was the menu's";
}

TEST_F(QuickPopupMenuTest, ArrowsMoveOverTheItemsEnterChoosesEscapeCloses) {
  MakeItems();
  OpenOnKnob();
  TQuickMenuWindow& window = Window();
  // From no hot row, Down goes to 0, then passes over the separator to 2 and over the disabled row
  // to 4, and from there round to 0. Up goes round the other way. Left and Right leave the row as
  // it is, and the final Up puts it on 2 for Enter.
  const std::vector<std::pair<uint32_t, int>> steps = {
      {Platform::kcDown, 0}, {Platform::kcDown, 2}, {Platform::kcDown, 4}, {Platform::kcDown, 0},  {Platform::kcUp, 4},
      {Platform::kcHome, 0}, {Platform::kcEnd, 4},  {Platform::kcLeft, 4}, {Platform::kcRight, 4}, {Platform::kcUp, 2}};
  for (const auto& [key, hot] : steps) {
    Key(key);
    EXPECT_EQ(window.HotRow(), hot) << "after key 0x" << std::hex << key;
  }
  Key(Platform::kcEnter);
  EXPECT_EQ(Clicks, TTexts{u"Automate &volume"});
  EXPECT_EQ(OpenAtClick, std::vector<bool>{false});

  // Escape is tried with a row lit, so that closing without a choice is told apart from having
  // nothing to choose.
  OpenOnKnob();
  Key(Platform::kcDown);
  Key(Platform::kcEscape);
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_EQ(Clicks.size(), 1u);
}

TEST_F(QuickPopupMenuTest, AHotKeyChoosesItsItem) {
  MakeItems();
  OpenOnKnob();
  // The key code is the capital and the character the small letter, as typed without Shift.
  Key('Q', u'q');
  EXPECT_TRUE(Menu->IsOpen()) << "no item's key";
  // The caption marks no key, so the menu's default assigns the first free letter, which is D. The
  // key finds its row but cannot choose it.
  Key('D', u'd');
  EXPECT_TRUE(Menu->IsOpen()) << "the disabled item's automatic key";
  Key('V', u'v');
  EXPECT_EQ(Clicks, TTexts{u"Automate &volume"});
  EXPECT_FALSE(Menu->IsOpen());
}

// The host's navigation commands (message 23): a command with its direction becomes a key press.
struct TCommandCase {
  const char* Name;
  int64_t Command;
  // Its sign carries the direction, and 0 means that no key is pressed.
  int64_t Value;
  // 1 for a command the menu knows, even when no key comes of it, as with command 3 and value 0; 0
  // for an unknown one.
  int64_t Result;
  int HotRow;  // after the command, from row 2
  bool Open;
};

class NavigationCommands : public QuickPopupMenuTest, public testing::WithParamInterface<TCommandCase> {};

TEST_P(NavigationCommands, DriveTheOpenMenu) {
  MakeItems();
  const TCommandCase& c = GetParam();
  // With the menu closed even the known commands are refused, so the result is 0 for all the
  // cases.
  EXPECT_EQ(HandleNavigationCommand(c.Command, c.Value), 0) << "no menu is open";
  OpenOnKnob();
  // The first Down lights row 0 and the second passes over the separator to row 2, from which
  // moves in either direction can be seen.
  Key(Platform::kcDown);
  Key(Platform::kcDown);
  ASSERT_EQ(Window().HotRow(), 2);
  EXPECT_EQ(HandleNavigationCommand(c.Command, c.Value), c.Result);
  EXPECT_EQ(Menu->IsOpen(), c.Open);
  // A closed menu has no window to ask, so the -1 in the cases that close it is not compared.
  if (c.Open) {
    EXPECT_EQ(Window().HotRow(), c.HotRow);
  }
  // Command 10 is Enter and chooses row 2 when it closes the menu; command 11 closes it with
  // nothing chosen.
  EXPECT_EQ(Clicks, c.Command == 10 && !c.Open ? TTexts{u"Automate &volume"} : TTexts{});
}

// From row 2 a step down skips the disabled row to 4 and a step up skips the separator to 0. The
// size of the value does not matter: 5 moves one step like 1. 0xFFFFFFFF is read as a 32-bit -1
// and so moves up.
INSTANTIATE_TEST_SUITE_P(
    QuickPopupMenu, NavigationCommands,
    testing::Values(TCommandCase{"Zero", 0, 1, 1, 4, true}, TCommandCase{"OneBack", 1, -1, 1, 0, true},
                    TCommandCase{"ThreeStill", 3, 0, 1, 2, true}, TCommandCase{"SevenFar", 7, 5, 1, 4, true},
                    TCommandCase{"SevenNegativeAsInt32", 7, 0xFFFFFFFFll, 1, 0, true},
                    TCommandCase{"EnterWithoutValue", 10, 0, 1, 2, true}, TCommandCase{"Enter", 10, 1, 1, -1, false},
                    TCommandCase{"EscapeNegative", 11, -1, 1, 2, true}, TCommandCase{"Escape", 11, 1, 1, -1, false},
                    TCommandCase{"Up13", 13, 1, 1, 0, true}, TCommandCase{"Up40", 40, 1, 1, 0, true},
                    TCommandCase{"UpNegativeIsNothing", 13, -1, 1, 2, true}, TCommandCase{"Down14", 14, 1, 1, 4, true},
                    TCommandCase{"Down41", 41, 1, 1, 4, true}, TCommandCase{"Left", 42, 1, 1, 2, true},
                    TCommandCase{"Right", 43, 1, 1, 2, true}, TCommandCase{"Unknown99", 99, 1, 0, 2, true},
                    TCommandCase{"Unknown12", 12, 1, 0, 2, true}),
    [](const auto& test) { return std::string(test.param.Name); });

// Tests the translation alone, with no menu or platform. A listed command may still give key 0,
// when its value asks for no movement or points the wrong way.
TEST(MenuNavigation, CommandsGiveTheirKeysForTheirDirections) {
  struct TCase {
    int64_t Command, Value;
    bool Listed;
    uint32_t Key;
  };
  const TCase cases[] = {{0, -3, true, Platform::kcUp},
                         {1, 2, true, Platform::kcDown},
                         {3, 0, true, 0},
                         {10, 1, true, Platform::kcEnter},
                         {10, 0, true, 0},
                         {11, 7, true, Platform::kcEscape},
                         {40, 1, true, Platform::kcUp},
                         {41, 1, true, Platform::kcDown},
                         {42, 1, true, Platform::kcLeft},
                         {43, 1, true, Platform::kcRight},
                         {43, -1, true, 0},
                         {2, 1, false, 0},
                         {44, 1, false, 0}};
  for (const TCase& c : cases) {
    // Starts from a value that is none of the expected keys, so a listed command without a key has
    // to write the 0 itself.
    uint32_t key = 0xDEAD;
    EXPECT_EQ(NavigationCommandKey(c.Command, c.Value, key), c.Listed) << c.Command;
    if (c.Listed) {
      EXPECT_EQ(key, c.Key) << c.Command << " " << c.Value;
    }
  }
}

TEST_F(QuickPopupMenuTest, AFingerOpensTheMenuByHoldingAndChoosesByATap) {
  MakeItems();
  const auto contact = [](TPoint screen, uint32_t flags) {
    // Positions are given in hundredths of a pixel. The contact number is the same throughout, so
    // a down and the following up belong to one finger.
    return Platform::TTouchContact{7, {screen.X * 100, screen.Y * 100}, flags, {}};
  };
  Backend->InjectTouch({contact(KnobPoint(20, 20), Platform::tfDown)});
  Pump();
  // Holds the finger still for 1.1 seconds before lifting it, long enough to count as press and
  // hold and not as a tap.
  Advance(1100);
  Backend->InjectTouch({contact(KnobPoint(20, 20), Platform::tfUp)});
  Pump();
  ASSERT_TRUE(Menu->IsOpen()) << "press and hold is a right click";
  const TPoint item = RowPoint(4);
  Backend->InjectTouch({contact(item, Platform::tfDown)});
  Pump();
  EXPECT_EQ(Window().HotRow(), 4) << "the pointer follows the finger down";
  Backend->InjectTouch({contact(item, Platform::tfUp)});
  Pump();
  EXPECT_EQ(Clicks, TTexts{u"&Last one"});
}

TEST_F(QuickPopupMenuTest, OneMenuIsOpenAtATime) {
  MakeItems();
  // An ordinary popup menu, to show that the rule of one open menu holds across both classes and
  // in both directions.
  auto plain = NewRootComponent<TPopupMenu>();
  auto* entry = NewComponent<TMenuItem>(plain->Items());
  entry->Caption = u"Plain";
  plain->Items()->Add(entry);
  OpenOnKnob();
  plain->Popup(50, 50);
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_EQ(ActiveQuickPopupMenu(), nullptr);
  // Command 10 with value 1 would be Enter if a quick menu were open.
  EXPECT_EQ(HandleNavigationCommand(10, 1), 0) << "a plain menu is not the library's";
  Menu->Popup(60, 60);
  EXPECT_FALSE(plain->IsOpen());
  EXPECT_EQ(OpenPopupMenu(), Menu);
}

TEST_F(QuickPopupMenuTest, TheMenuClosesWhenItsItemTheCaptureOrItselfGoes) {
  TMenuItem* going = Item(u"Going");
  Item(u"Staying");
  OpenOnKnob();
  // Deletes the item at once while its row is on show. The menu closes although another item
  // remains, and without a pump in between.
  TComponentDeleter()(going);
  EXPECT_FALSE(Menu->IsOpen()) << "an item it shows went";

  OpenOnKnob();
  Backend->BreakPointerGrab();
  // The loss of the pointer arrives as an event, so it has to be delivered before the menu can
  // react.
  Pump();
  EXPECT_FALSE(Menu->IsOpen()) << "another program took the pointer";

  OpenOnKnob();
  const Platform::TWindowHandle handle = Window().Handle();
  // The knob lets go of the menu before it is deleted. The fixture's destructor frees the rest
  // through Owner and does not touch Menu, which is cleared below.
  Knob->SetPopupMenu(nullptr);
  TComponentDeleter()(Menu);
  Menu = nullptr;
  EXPECT_FALSE(Platform::IsWindowHandleValid(handle));
  EXPECT_EQ(OpenPopupMenu(), nullptr);
  EXPECT_TRUE(Clicks.empty());
}

// The menu's window belongs to the application's main window (the host's, in a plug-in), and the menu
// closes when that window goes while it is open.
TEST_F(QuickPopupMenuTest, TheMenuWindowIsOwnedByTheMainWindow) {
  MakeItems();
  // Answers the application's question for its main window by writing the handle into the
  // reference it is given.
  struct TMainWindow {
    Platform::TWindowHandle Handle;
    void Answer(intptr_t& handle) { handle = Handle; }
  };
  TMainWindow main{Backend->CreateForeignWindow({700, 100, 900, 300}, PanelPixel)};
  Application().OnGetMainFormHandle = TApplication::TGetHandleEvent::Of<&TMainWindow::Answer>(&main);
  OpenOnKnob();
  EXPECT_EQ(Platform::WindowOwner(Window().Handle()), main.Handle);
  const Platform::TWindowHandle handle = Window().Handle();
  // The checks follow without a pump, so the menu has to close while its owner is being destroyed
  // and not some time later.
  Backend->DestroyForeignWindow(main.Handle);
  EXPECT_FALSE(Platform::IsWindowHandleValid(handle));
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_EQ(OpenPopupMenu(), nullptr);
  EXPECT_EQ(HandleNavigationCommand(10, 1), 0);
  Pump();
  // The handler still answers with the handle of the destroyed window, so the menu has to notice
  // that it is no longer valid and open without an owner.
  OpenOnKnob();
  EXPECT_EQ(Platform::WindowOwner(Window().Handle()), 0) << "the main window is gone";
  Click(RowPoint(0));
  EXPECT_EQ(Clicks, TTexts{u"&Reset"});
  // The application's event outlives this test's local object, so it is cleared before that object
  // goes.
  Application().OnGetMainFormHandle = {};
}

// The item is invisible and the separator, left alone, is reduced away, so there are items but no
// rows.
TEST_F(QuickPopupMenuTest, AMenuWithoutVisibleRowsOpensNothing) {
  Item(u"Hidden", true, false, false);
  Item(u"-");
  RightClick(KnobPoint(20, 20));
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_EQ(Platform::MouseCaptureWindow(), 0);
}

TEST_F(QuickPopupMenuTest, AGestureOverAnotherWindowClosesTheMenuOrIsBlocked) {
  MakeItems();
  // With no menu open, a gesture over the panel is none of the menu's business.
  EXPECT_EQ(GestureWhileMenuOpen(Panel->Handle()), mgNone);
  OpenOnKnob();
  EXPECT_EQ(GestureWhileMenuOpen(Window().Handle()), mgNone) << "the menu's own window";
  EXPECT_EQ(GestureWhileMenuOpen(Panel->Handle()), mgBlocked);
  EXPECT_EQ(Platform::GestureConfig(Panel->Handle()), (std::vector<Platform::TGestureConfig>{{0, false, true}}));
  EXPECT_TRUE(Menu->IsOpen());
  // Now the question itself closes the menu, so it is asked once and the state is checked
  // afterwards.
  Menu->CloseOnGesture = true;
  EXPECT_EQ(GestureWhileMenuOpen(Panel->Handle()), mgClosed);
  EXPECT_FALSE(Menu->IsOpen());
}

TEST_F(QuickPopupMenuTest, TheMenuStaysInsideTheWorkArea) {
  MakeItems();
  Menu->Popup(1900, 1070);
  // The panel's rectangle is in the window's coordinates; moved by the window's position it can be
  // compared with the screen point.
  const TRect panel = OffsetRect(Window().PanelRect(), Window().Left(), Window().Top());
  EXPECT_EQ(panel.Right, 1900) << "to the left of the point";
  EXPECT_EQ(panel.Bottom, 1070) << "above it";
  // Near the bottom left there is room to the right, so the panel begins at the point as usual:
  // the two directions are decided separately.
  Menu->Popup(5, 1070);
  EXPECT_EQ(OffsetRect(Window().PanelRect(), Window().Left(), Window().Top()).Left, 5);
}

TEST_F(QuickPopupMenuTest, TheMenuScalesWithThePopupDensity) {
  MakeItems();
  OpenOnKnob();
  // Copied by value, since the window it comes from goes when the menu closes.
  const TRect small = Window().PanelRect();
  const int32_t smallRow = Window().RowRect(2).Height();
  Menu->CloseMenu();
  ReadSettings("Popups PPI=192\nMenu transparency=0\n");
  // The setting has to change the popup density and leave the main one at 96, or the comparison
  // would not show that the menu follows the popup's.
  ASSERT_EQ(PopupMetrics()->PixelsPerInch(), 192);
  ASSERT_EQ(MainMetrics()->PixelsPerInch(), 96);
  OpenOnKnob();
  const TRect large = Window().PanelRect();
  EXPECT_EQ(large.Height(), 2 * small.Height());
  EXPECT_EQ(Window().RowRect(2).Height(), 2 * smallRow);
  // The text is measured at twice the height, its advances on whole pixels at either size.
  EXPECT_NEAR(large.Width(), 2 * small.Width(), small.Width() / 16.0);
  EXPECT_EQ(Window().ClientToScreen(large.TopLeft()), KnobPoint(20, 20));
}

// A module whose resource holds the knob menu as designed, its popup handler bound by name.
class TMenuModule : public TDataModule {
 public:
  using TDataModule::TDataModule;
  // Counts the calls, which shows that the handler named in the resource was really connected.
  int Popups = 0;
  void WheelMenuPopup(TObject*) { ++Popups; }
};

// OnPopup is given by name and found through the method registered for the class in the test
// below, so the two spellings have to agree.
constexpr std::string_view MenuModuleResource = R"(object MenuModule: TMenuModule
  object WheelMenu: TQuickPopupMenu
    AutoHotkeys = maManual
    AutoLineReduction = maManual
    OnPopup = WheelMenuPopup
    object ResetMenu: TMenuItem
      Caption = '&Reset'
    end
    object N19: TMenuItem
      Caption = '-'
    end
  end
end
)";

TEST_F(QuickPopupMenuTest, AFormResourceHoldsTheKnobMenuAsDesigned) {
  // The registration lasts for the whole process, so it is skipped when the test runs again in the
  // same one.
  if (!IsClassRegistered<TMenuModule>())
    RegisterClass<TMenuModule, TDataModule>(u"TMenuModule").Method<&TMenuModule::WheelMenuPopup>(u"WheelMenuPopup");
  auto module = NewRootComponent<TMenuModule>();
  ReadComponentText(*module, u"TMenuModule", MenuModuleResource);
  // The cast also checks that the resource's class name produced the quick menu and not a plain
  // one.
  auto* menu = dynamic_cast<TQuickPopupMenu*>(module->FindComponent(u"WheelMenu"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->AutoHotkeys, maManual);
  EXPECT_EQ(menu->AutoLineReduction, maManual);
  ASSERT_EQ(menu->Items()->Count(), 2);
  EXPECT_EQ(menu->Items()->Items(0)->Caption, u"&Reset");
  EXPECT_TRUE(menu->Items()->Items(1)->IsLine());
  // Takes the place of the fixture's menu on the knob, so the right click opens the one from the
  // resource.
  Knob->SetPopupMenu(menu);
  RightClick(KnobPoint(20, 20));
  EXPECT_EQ(module->Popups, 1);
  ASSERT_TRUE(menu->IsOpen());
  EXPECT_EQ(menu->MenuWindow()->Rows().size(), 2u) << "nothing reduced as designed";
  // The module owns the menu and goes while it is open, so one deletion has to close the window
  // and clear the knob's pointer.
  module.reset();
  EXPECT_EQ(OpenPopupMenu(), nullptr);
  EXPECT_EQ(Knob->PopupMenu(), nullptr) << "the control forgot the menu that went";
}

}  // namespace
}  // namespace menustest
