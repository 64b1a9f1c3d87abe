/*
 * Drives popup menus from the outside: the tests fill a menu with items, open it with Popup, then
 * act on whatever ActiveMenuWindow returns, by key, by direct click or by injected screen input.
 * Results are read back from the window's rows and bounds, from the open state, from screen pixels
 * and from the captions that the fixture's handler records. Googletest builds a fresh fixture for
 * each test, so neither the menu nor the recorded clicks carry over. A menu subclass without a
 * real window checks that the open-menu bookkeeping does not depend on TMenuWindow.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Windows.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Menus.h"
#include "tests/vcl/VclFixture.h"

namespace {

using Platform::TRect;
using vcltest::TVclFixture;

class MenuTest : public TVclFixture {
 protected:
  TOwned<TPopupMenu> Menu = NewRootComponent<TPopupMenu>();
  std::vector<std::u16string> Clicks;

  // The cast is unchecked, so this handler may be attached only to menu items.
  void Clicked(TObject* sender) { Clicks.push_back(static_cast<TMenuItem*>(sender)->Caption); }

  // Creating the item under Menu->Items() makes that root its owner; Add separately puts it in the
  // list of entries. The returned pointer lets a test replace the handler or free the item.
  TMenuItem* Item(const char16_t* caption, bool enabled = true, bool visible = true) {
    auto* item = NewComponent<TMenuItem>(Menu->Items());
    item->Caption = caption;
    item->Enabled = enabled;
    item->Visible = visible;
    item->OnClick = TNotifyEvent::Of<&MenuTest::Clicked>(this);
    Menu->Items()->Add(item);
    return item;
  }

  // Dereferences the active window, so a menu shown by a TMenuWindow must be open.
  std::vector<std::u16string> Rows() const {
    std::vector<std::u16string> rows;
    for (const TMenuItem* item : ActiveMenuWindow()->Rows()) rows.push_back(item->Caption);
    return rows;
  }
};

TEST_F(MenuTest, TheWindowShowsVisibleItemsAndReducesLinesWhenAutomatic) {
  Item(u"-");
  Item(u"One");
  Item(u"Hidden", true, false);
  Item(u"-");
  Item(u"-");
  Item(u"Two");
  Item(u"-");
  Menu->Popup(10, 10);
  // Of the seven items, the hidden one goes, the first and last lines go, and the two adjoining
  // lines become one, leaving three rows.
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"One", u"-", u"Two"}));
  Menu->CloseMenu();
  Menu->AutoLineReduction = maManual;
  Menu->Popup(10, 10);
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"-", u"One", u"-", u"-", u"Two", u"-"}));
  // The corner is the popup point, and the height is two captions plus the four lines that manual
  // mode keeps.
  EXPECT_EQ(ActiveMenuWindow()->Bounds(),
            (TRect{10, 10, 10 + TMenuWindow::Width, 10 + 2 * TMenuWindow::RowHeight + 4 * TMenuWindow::LineHeight}));
}

TEST_F(MenuTest, KeysSkipWhatCannotBeChosenAndEscapeCloses) {
  Item(u"First");
  Item(u"Off", false);
  Item(u"-");
  Item(u"Last");
  Menu->Popup(0, 0);
  TMenuWindow* window = ActiveMenuWindow();
  // Nothing is selected on opening, so the first Down lands on the first item rather than passing
  // it.
  window->KeyDown(vkDown);
  EXPECT_EQ(window->SelectedItem()->Caption, u"First");
  window->KeyDown(vkDown);
  EXPECT_EQ(window->SelectedItem()->Caption, u"Last");
  window->KeyDown(vkDown);  // wraps round
  EXPECT_EQ(window->SelectedItem()->Caption, u"First");
  window->KeyDown(vkUp);
  EXPECT_EQ(window->SelectedItem()->Caption, u"Last");
  EXPECT_FALSE(window->KeyDown(u'A'));
  EXPECT_TRUE(window->KeyDown(vkEscape));
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_TRUE(Clicks.empty());
}

TEST_F(MenuTest, ClicksChooseItemsThatCanBeChosenAndCloseOutside) {
  Item(u"First");
  Item(u"Off", false);
  Menu->Popup(100, 100);
  TMenuWindow* window = ActiveMenuWindow();
  // One pixel below the first row's height puts the click in the second row.
  window->ClickAt({105, 100 + TMenuWindow::RowHeight + 1});  // the disabled one
  EXPECT_TRUE(Menu->IsOpen());
  window->ClickAt({105, 105});
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_EQ(Clicks, std::vector<std::u16string>{u"First"});
  Menu->Popup(100, 100);
  // The menu starts at (100, 100), so this point is outside it: the menu closes and no handler
  // runs.
  ActiveMenuWindow()->ClickAt({0, 0});
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_EQ(Clicks.size(), 1u);
}

// However an item is chosen, its menu has closed before the item's handler runs, so that the handler
// finds no menu open and may open one (this one again, or another) that stays open.
TEST_F(MenuTest, AnItemsHandlerRunsOnceItsMenuHasClosed) {
  struct TReopener {
    TPopupMenu* Menu;
    std::vector<bool> MenuOpenWhenRun;
    void Run(TObject*) {
      // Records true if either this menu or any menu window still counts as open.
      MenuOpenWhenRun.push_back(Menu->IsOpen() || ActiveMenuWindow() != nullptr);
      // Opening away from (100, 100) lets the test tell this menu from the one that was clicked.
      Menu->Popup(300, 200);
    }
  } reopener{Menu.get(), {}};
  Item(u"First")->OnClick = TNotifyEvent::Of<&TReopener::Run>(&reopener);
  struct TCase {
    const char* Way;
    // Each way looks up the active window when called, because every pass of the loop opens the
    // menu anew.
    std::function<void()> Choose;
  };
  const TCase cases[] = {
      {"a click",
       [] {
         ActiveMenuWindow()->ClickAt({105, 105});
       }},
      {"Enter",
       [] {
         ActiveMenuWindow()->KeyDown(vkDown);
         ActiveMenuWindow()->KeyDown(vkReturn);
       }},
      {"a press and release on the screen",
       [this] {
         Backend->InjectClick(Platform::pbLeft, {105, 105});
         Platform::ProcessMessages();
       }},
  };
  for (const TCase& c : cases) {
    reopener.MenuOpenWhenRun.clear();
    Menu->Popup(100, 100);
    c.Choose();
    // Comparing with a single false checks both that the handler ran exactly once and that it
    // found nothing open.
    EXPECT_EQ(reopener.MenuOpenWhenRun, std::vector<bool>{false}) << c.Way;
    ASSERT_TRUE(Menu->IsOpen()) << c.Way;
    EXPECT_EQ(ActiveMenuWindow()->Bounds().TopLeft(), (Platform::TPoint{300, 200})) << c.Way;
    Menu->CloseMenu();
    Backend->AdvanceClock(1000);
  }
}

TEST_F(MenuTest, ItemsFreeTheirSubItemsAndDeletingFreesAnItem) {
  TMenuItem* parent = Item(u"Parent");
  for (int i = 0; i < 3; ++i) {
    // The root owns the sub-items although they are listed under the parent, so ComponentCount on
    // the root sees them: four in all here, three after the Delete.
    auto* sub = NewComponent<TMenuItem>(Menu->Items());
    sub->Caption = u"Sub" + IntToStr(i);
    parent->Add(sub);
  }
  const int owned = Menu->Items()->ComponentCount();
  parent->Delete(2);
  EXPECT_EQ(parent->Count(), 2);
  EXPECT_EQ(Menu->Items()->ComponentCount(), owned - 1);
  EXPECT_THROW(parent->Items(2), EMenuError);
  // An item already in a menu cannot be added again, even to the same parent.
  EXPECT_THROW(parent->Add(parent->Items(0)), EMenuError);
  EXPECT_EQ(parent->Items(1)->MenuIndex(), 1);
  EXPECT_EQ(parent->GetParentMenu(), Menu.get());
  TComponentDeleter()(parent);
  EXPECT_EQ(Menu->Items()->Count(), 0);
  EXPECT_EQ(Menu->Items()->ComponentCount(), 0);  // the parent and its remaining two
}

TEST_F(MenuTest, AnItemFreedWhileTheMenuIsOpenClosesIt) {
  TMenuItem* item = Item(u"Going");
  Menu->Popup(0, 0);
  TComponentDeleter()(item);
  EXPECT_FALSE(Menu->IsOpen());
}

// A menu class that shows its own window: here only a flag, with the root and its first item shown.
class TOwnWindowMenu : public TPopupMenu {
 public:
  using TPopupMenu::TPopupMenu;
  bool Shown = false;
  int Closings = 0;
  bool IsOpen() const override { return Shown; }
  // The early return makes repeated calls harmless and keeps Closings a count of real closings.
  void CloseMenu() override {
    if (!Shown) return;
    Shown = false;
    ++Closings;
    MarkOpen(false);
  }
  // Count is tested first because asking for an index out of range throws.
  bool ShowsItem(const TMenuItem* item) const override {
    return Shown && (item == Items() || (Items()->Count() > 0 && item == Items()->Items(0)));
  }

 protected:
  void OpenMenuWindow(Platform::TPoint) override {
    Shown = true;
    MarkOpen(true);
  }
};

// Whichever kind of window shows a menu, one menu is open at a time, and an item going away closes the
// menu that shows it.
TEST_F(MenuTest, OneMenuIsOpenAtATimeWhicheverKindShowsIt) {
  Item(u"Plain");
  auto own = NewRootComponent<TOwnWindowMenu>();
  auto* shown = NewComponent<TMenuItem>(own->Items());
  shown->Caption = u"Shown";
  own->Items()->Add(shown);

  Menu->Popup(10, 10);
  ASSERT_EQ(OpenPopupMenu(), Menu.get());
  own->Popup(20, 20);
  EXPECT_FALSE(Menu->IsOpen());
  // The second menu has no TMenuWindow, so only OpenPopupMenu can report it.
  EXPECT_EQ(ActiveMenuWindow(), nullptr);
  EXPECT_EQ(OpenPopupMenu(), own.get());
  Menu->Popup(10, 10);
  EXPECT_FALSE(own->IsOpen());
  EXPECT_EQ(own->Closings, 1);
  EXPECT_EQ(OpenPopupMenu(), Menu.get());
  Menu->CloseMenu();
  EXPECT_EQ(OpenPopupMenu(), nullptr);

  own->Popup(20, 20);
  // This is the first item, which ShowsItem reports as shown, so freeing it must close the menu.
  TComponentDeleter()(shown);
  EXPECT_FALSE(own->IsOpen()) << "the item it showed went";
  EXPECT_EQ(OpenPopupMenu(), nullptr);
  own->Popup(20, 20);
  own.reset();
  EXPECT_EQ(OpenPopupMenu(), nullptr) << "a menu going away closes first";
}

TEST_F(MenuTest, APopupComponentGoneIsForgotten) {
  auto component = NewRootComponent<TComponent>();
  Menu->SetPopupComponent(component.get());
  component.reset();
  EXPECT_EQ(Menu->PopupComponent(), nullptr);
}

TEST_F(MenuTest, TheWindowShowsTheSelectionOnTheScreen) {
  Item(u"First");
  Item(u"Second");
  Menu->Popup(40, 30);
  ActiveMenuWindow()->KeyDown(vkDown);
  ActiveMenuWindow()->KeyDown(vkDown);
  Platform::ProcessMessages();
  // ColorToRGB keeps red in the low byte, while the screen pixel has blue there, so red and blue
  // swap and full alpha is added: 0x00112233 becomes 0xFF332211.
  const uint32_t highlight = 0xFF000000u | static_cast<uint32_t>(ColorToRGB(clHighlight)) >> 16 |
                             (static_cast<uint32_t>(ColorToRGB(clHighlight)) & 0xFF00u) |
                             (static_cast<uint32_t>(ColorToRGB(clHighlight)) & 0xFFu) << 16;
  // Five pixels in from the corner at (40, 30) is the first row; one RowHeight lower is the
  // second, selected by the two Downs.
  EXPECT_NE(Backend->ScreenPixel(45, 35), highlight);
  EXPECT_EQ(Backend->ScreenPixel(45, 35 + TMenuWindow::RowHeight), highlight);
  Menu->CloseMenu();
  EXPECT_FALSE(Platform::IsWindowHandleValid(Platform::WindowAtScreenPoint({45, 35})));
}

}  // namespace
