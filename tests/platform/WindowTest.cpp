/*
 * Exercises the platform layer's window functions from outside: creation, visibility, stacking,
 * placement, reparenting, hit testing, ownership and destruction. The tests build small window
 * trees on a message recorder, act through a few calls, and compare the recorded deliveries and
 * the geometry queries with values worked out by hand. A test names the messages it wants to see
 * in the recorder's Watched list before the step that sends them. TFramedLog adds a frame, which
 * makes a window's outer and client rectangles differ. Handle 0 stands for the screen when given
 * as a parent, and for no window when returned.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Windows.h"
#include "tests/platform/GeometryPrint.h"
#include "tests/platform/PlatformFixture.h"

namespace platformtest {
namespace {

using namespace Platform;

// A window with a frame of `Border` pixels on each side, as a framed container answers the non-client
// size message.
struct TFramedLog : TMessageRecorder {
  int32_t Border = 0;
  TFramedLog(int32_t border) : Border(border) {
    // The handler captures this, so it reads the Border of the object it was built in; a copied
    // TFramedLog would still answer with the original's Border.
    OnMessage = [this](TMessage& message) {
      // LParam holds the address of a rectangle that is shrunk in place: with Border 3, one of 40
      // by 30 comes out 34 by 24. Returning false reports other messages as not handled here.
      if (message.Id != msgNonClientCalcSize) return false;
      *reinterpret_cast<TRect*>(message.LParam) =
          InflateRect(*reinterpret_cast<TRect*>(message.LParam), -Border, -Border);
      return true;
    };
  }
};

class Windows : public TPlatformFixture {};

TEST_F(Windows, CreationAsksForTheClientAreaThenAnnouncesThenShows) {
  TFramedLog log(3);
  log.Watched = {msgNonClientCalcSize, msgCreate, msgShow};
  // Both the list of watched messages and the frame must be in place before this call, because the
  // three messages are delivered while it runs.
  const TWindowHandle window = log.Create(0, {100, 50, 140, 80});
  EXPECT_EQ(log.Deliveries,
            (std::vector<TDelivery>{{window, msgNonClientCalcSize}, {window, msgCreate}, {window, msgShow, 1}}));
  // The outer size is 40 by 30, and 3 pixels go on each side, which leaves 34 by 24. The client
  // rectangle starts at its own origin, so the frame shows up only in the offset {3, 3} and in the
  // screen position 100 + 3, 50 + 3.
  EXPECT_EQ(WindowClientRect(window), (TRect{0, 0, 34, 24}));
  EXPECT_EQ(WindowClientOffset(window), (TPoint{3, 3}));
  EXPECT_EQ(WindowScreenRect(window), (TRect{100, 50, 140, 80}));
  EXPECT_EQ(ClientPointToScreen(window, {0, 0}), (TPoint{103, 53}));
  EXPECT_EQ(CreateWindowHandle({window + 100, {}, 0, nullptr, nullptr}), 0) << "no such parent";
}

// The host makes a framed window and hands its handle over; the plug-in's window lives in its client area.
TEST_F(Windows, AWindowOfAnotherModuleCanBeTheParent) {
  TFramedLog host(2);
  TMessageRecorder plugin;
  const TWindowHandle hostWindow = host.Create(0, {200, 100, 600, 400});
  const TWindowHandle panel = plugin.Create(hostWindow, {10, 20, 345, 75});
  const TWindowHandle knob = plugin.Create(panel, {5, 6, 34, 35});
  EXPECT_EQ(WindowParent(panel), hostWindow);
  EXPECT_EQ(WindowChildren(hostWindow), (std::vector<TWindowHandle>{panel}));
  EXPECT_EQ(WindowBoundsInParent(knob), (TRect{5, 6, 34, 35}));
  // The offsets add up along the parents: the host's client area starts at 202, 102 behind its 2
  // pixel frame, the panel at 212, 122, and the knob at 217, 128. The knob's 29 by 29 size then
  // gives 246, 157.
  EXPECT_EQ(WindowScreenRect(knob), (TRect{217, 128, 246, 157}));
  EXPECT_EQ(ScreenPointToClient(knob, {217, 128}), (TPoint{0, 0}));
  // A point outside the client area is translated like any other and not clamped.
  EXPECT_EQ(ClientPointToScreen(knob, {-1, 2}), (TPoint{216, 130}));
  EXPECT_EQ(LogicalPointToPhysical(knob, {7, 9}), (TPoint{7, 9}));
  EXPECT_EQ(PhysicalPointToLogical(knob, {7, 9}), (TPoint{7, 9}));
}

TEST_F(Windows, AWindowShowsOnlyWhenItAndAllItsAncestorsAreVisible) {
  TMessageRecorder log;
  log.Watched = {msgShow};
  // The last argument replaces the default style, so the top window starts hidden while its
  // descendants are created visible.
  const TWindowHandle top = log.Create(0, {0, 0, 100, 100}, 0);
  const TWindowHandle middle = log.Create(top, {0, 0, 50, 50});
  const TWindowHandle leaf = log.Create(middle, {0, 0, 10, 10});
  EXPECT_FALSE(IsWindowShowing(leaf));
  // The return value is the visibility before the call: false here, and true for the middle window
  // below.
  EXPECT_FALSE(SetWindowVisible(top, true));
  EXPECT_TRUE(IsWindowShowing(leaf));
  EXPECT_TRUE(SetWindowVisible(middle, false));
  EXPECT_FALSE(IsWindowShowing(leaf));
  // Hiding an ancestor leaves the leaf's own style bit alone, and the leaf gets no msgShow for it;
  // that message follows a window's own state, not whether it can be seen.
  EXPECT_TRUE(WindowStyle(leaf) & wsVisible);
  EXPECT_FALSE(SetWindowVisible(middle, false)) << "already hidden: no message";
  EXPECT_EQ(log.Deliveries, (std::vector<TDelivery>{
                                {middle, msgShow, 1}, {leaf, msgShow, 1}, {top, msgShow, 1}, {middle, msgShow, 0}}));
}

TEST_F(Windows, StylesOtherThanVisibilityAreSetDirectly) {
  TMessageRecorder log;
  const TWindowHandle window = log.Create(0, {0, 0, 10, 10});
  // The visibility bit is missing from both styles set here and still survives, because only
  // SetWindowVisible changes it. The other bits are replaced, so the second call drops
  // wsClipChildren again.
  SetWindowStyle(window, wsClipChildren);
  EXPECT_EQ(WindowStyle(window), uint32_t{wsVisible | wsClipChildren});
  SetWindowStyle(window, 0);
  EXPECT_EQ(WindowStyle(window), uint32_t{wsVisible});
}

TEST_F(Windows, SiblingsAreRestackedByPlacement) {
  TMessageRecorder log;
  const TWindowHandle parent = log.Create(0, {0, 0, 100, 100});
  const TWindowHandle a = log.Create(parent, {0, 0, 10, 10});
  const TWindowHandle b = log.Create(parent, {0, 0, 10, 10});
  const TWindowHandle c = log.Create(parent, {0, 0, 10, 10});
  using TOrder = std::vector<TWindowHandle>;
  EXPECT_EQ(WindowChildren(parent), (TOrder{c, b, a})) << "front to back, newest in front";
  // The steps build on each other: each expected order is also the starting order of the next
  // step, so a step can't be moved or removed alone.
  struct TCase {
    TWindowHandle Window, InsertAfter;
    uint32_t Flags;
    TOrder Expected;
  };
  // InsertAfter names the sibling that the window goes directly behind, or one of the two ends.
  // Placing c behind a turns c, b, a into b, a, c. The last step asks for the bottom, but
  // pfNoZOrder makes the call ignore that.
  const TCase cases[] = {
      {c, PlaceAtBottom, pfNoMove | pfNoSize, {b, a, c}},
      {c, PlaceOnTop, pfNoMove | pfNoSize, {c, b, a}},
      {c, a, pfNoMove | pfNoSize, {b, a, c}},
      {a, c, pfNoMove | pfNoSize, {b, c, a}},
      {b, PlaceAtBottom, pfNoMove | pfNoSize | pfNoZOrder, {b, c, a}},
  };
  for (const TCase& step : cases) {
    EXPECT_TRUE(PlaceWindow(step.Window, step.InsertAfter, {}, step.Flags));
    EXPECT_EQ(WindowChildren(parent), step.Expected);
  }
}

TEST_F(Windows, PlacementHonoursItsFlagsAndTellsWhatChanged) {
  TFramedLog log(1);
  log.Watched = {msgWindowPositionChanged, msgMove, msgSize};
  const TWindowHandle parent = log.Create(0, {0, 0, 200, 200});
  // Parent and child share one recorder, so messages to the parent would be listed as well; the
  // expected lists hold just what the child gets.
  const TWindowHandle window = log.Create(parent, {10, 10, 30, 40});
  struct TCase {
    TRect Requested;
    uint32_t Flags;
    TRect Expected;
    std::vector<uint32_t> Messages;
  };
  // The rectangles carry over from case to case. The first takes only the corner 50, 60 and keeps
  // the size 20 by 30, giving {50, 60, 70, 90}; the second takes only the size 40 by 10 and keeps
  // the corner. With both parts switched off the call still succeeds but sends nothing.
  const TCase cases[] = {
      {{50, 60, 51, 61}, pfNoSize | pfNoZOrder | pfNoActivate, {50, 60, 70, 90}, {msgWindowPositionChanged, msgMove}},
      {{0, 0, 40, 10}, pfNoMove | pfNoZOrder, {50, 60, 90, 70}, {msgWindowPositionChanged, msgSize}},
      {{1, 2, 3, 4}, pfNoMove | pfNoSize | pfNoZOrder, {50, 60, 90, 70}, {}},
      {{5, 5, 15, 15}, pfNoZOrder | pfNoCopyBits, {5, 5, 15, 15}, {msgWindowPositionChanged, msgMove, msgSize}},
  };
  for (const TCase& c : cases) {
    log.Deliveries.clear();
    EXPECT_TRUE(PlaceWindow(window, PlaceOnTop, c.Requested, c.Flags));
    EXPECT_EQ(WindowBoundsInParent(window), c.Expected);
    std::vector<uint32_t> ids;
    for (const TDelivery& d : log.Deliveries) ids.push_back(d.Id);
    EXPECT_EQ(ids, c.Messages);
  }
  // The last case leaves a window of 10 by 10, and the 1 pixel frame takes 2 from each dimension.
  EXPECT_EQ(WindowClientRect(window), (TRect{0, 0, 8, 8})) << "the client area follows the size";
}

TEST_F(Windows, MoveAndSizeMessagesCarryTheClientPositionAndSize) {
  TFramedLog log(2);
  std::vector<TPoint> moved, sized;
  // The replacement handler passes each message on to this saved one; without it the size question
  // would go unanswered and the window would have no frame.
  const auto framed = log.OnMessage;
  log.OnMessage = [&](TMessage& message) {
    if (message.Id == msgMove) moved.push_back(UnpackPoint(message.LParam));
    if (message.Id == msgSize) sized.push_back(UnpackPoint(message.LParam));
    return framed(message);
  };
  // The handler is already listening here, and the single entries expected below mean that
  // creation sends neither msgMove nor msgSize.
  const TWindowHandle window = log.Create(0, {0, 0, 20, 20});
  PlaceWindow(window, PlaceOnTop, {-30, 40, 0, 100}, pfNoZOrder);
  // The client corner is -30 + 2, 40 + 2, which also shows that a negative coordinate survives the
  // packing. The new outer size is 30 by 60, less 4 for the frame in each direction.
  EXPECT_EQ(moved, (std::vector<TPoint>{{-28, 42}}));
  EXPECT_EQ(sized, (std::vector<TPoint>{{26, 56}}));
}

TEST_F(Windows, ReparentingMovesTheWindowOnTopOfItsNewSiblings) {
  TMessageRecorder log;
  const TWindowHandle first = log.Create(0, {0, 0, 100, 100});
  const TWindowHandle second = log.Create(0, {300, 300, 400, 400});
  const TWindowHandle sibling = log.Create(second, {0, 0, 5, 5});
  const TWindowHandle child = log.Create(first, {10, 10, 20, 20});
  const TWindowHandle grandchild = log.Create(child, {1, 1, 2, 2});
  EXPECT_TRUE(ReparentWindow(child, second));
  EXPECT_EQ(WindowParent(child), second);
  EXPECT_TRUE(WindowChildren(first).empty());
  EXPECT_EQ(WindowChildren(second), (std::vector<TWindowHandle>{child, sibling}));
  // The bounds within the parent are kept, so the screen position shifts with the new parent: 300
  // + 10. Under the screen itself the same bounds become {10, 10, 20, 20}.
  EXPECT_EQ(WindowScreenRect(child), (TRect{310, 310, 320, 320}));
  EXPECT_FALSE(ReparentWindow(child, grandchild)) << "a window cannot go inside itself";
  EXPECT_FALSE(ReparentWindow(child, child));
  EXPECT_TRUE(ReparentWindow(child, 0));
  EXPECT_EQ(WindowChildren(0).front(), child);
  EXPECT_EQ(WindowScreenRect(child), (TRect{10, 10, 20, 20}));
}

TEST_F(Windows, TheWindowAtAPointIsTheDeepestShowingOneThere) {
  TFramedLog framed(5);
  TMessageRecorder log;
  const TWindowHandle back = log.Create(0, {0, 0, 500, 500});
  const TWindowHandle front = framed.Create(0, {100, 100, 300, 300});
  const TWindowHandle child = log.Create(front, {10, 10, 60, 60});
  const TWindowHandle hidden = log.Create(child, {0, 0, 50, 50}, 0);
  const TWindowHandle leaf = log.Create(child, {20, 20, 30, 30});
  // On the screen the framed client area starts at 105, 105, so this one covers 105 to 135, child
  // 115 to 165 and leaf 135 to 145.
  const TWindowHandle over = log.Create(front, {0, 0, 30, 30});  // in front of child's corner
  struct TCase {
    TPoint Point;
    TWindowHandle Expected;
  };
  // Right and bottom edges are exclusive: 134 still hits the window in front, 135 falls through to
  // the leaf, and 300 is past the framed window. At 150, 150 the hidden window lies over child but
  // is passed by.
  const TCase cases[] = {
      {{50, 50}, back},    {{102, 102}, front},  // the frame is the framed window's own
      {{150, 150}, child}, {{135, 135}, leaf},  {{134, 134}, over}, {{116, 116}, over},
      {{600, 600}, 0},     {{299, 299}, front}, {{300, 300}, back}, {{-1, 0}, 0},
  };
  for (const TCase& c : cases) EXPECT_EQ(WindowAtScreenPoint(c.Point), c.Expected) << c.Point.X << "," << c.Point.Y;
  // Hiding the framed window takes its whole subtree out of the search, although the descendants
  // keep their own visible style.
  SetWindowVisible(front, false);
  EXPECT_EQ(WindowAtScreenPoint({135, 135}), back);
  EXPECT_TRUE(IsWindowHandleValid(hidden));
}

TEST_F(Windows, DestroyingATreeTellsChildrenBeforeTheirParent) {
  TMessageRecorder log;
  log.Watched = {msgDestroy};
  const TWindowHandle parent = log.Create(0, {0, 0, 100, 100});
  const TWindowHandle root = log.Create(parent, {0, 0, 50, 50});
  const TWindowHandle a = log.Create(root, {0, 0, 10, 10});
  const TWindowHandle b = log.Create(root, {0, 0, 10, 10});
  const TWindowHandle a1 = log.Create(a, {0, 0, 5, 5});
  std::vector<bool> parentAlive;
  // Installed after the tree is built. It checks at the moment of each msgDestroy that the
  // parent's handle still works, so a window may use its parent while it is going.
  log.OnMessage = [&](TMessage& message) {
    if (message.Id == msgDestroy) parentAlive.push_back(IsWindowHandleValid(WindowParent(message.Window)));
    return false;
  };
  EXPECT_TRUE(DestroyWindowHandle(root));
  // The order is depth first, with siblings in creation order: a1 goes before a, then b, then the
  // root.
  EXPECT_EQ(log.Deliveries,
            (std::vector<TDelivery>{{a1, msgDestroy}, {a, msgDestroy}, {b, msgDestroy}, {root, msgDestroy}}));
  EXPECT_EQ(parentAlive, (std::vector<bool>{true, true, true, true}));
  for (TWindowHandle gone : {root, a, b, a1}) EXPECT_FALSE(IsWindowHandleValid(gone));
  EXPECT_TRUE(WindowChildren(parent).empty());
  EXPECT_FALSE(DestroyWindowHandle(root));
}

// A popup owned by a window goes before it, and before its descendants, when the owner is destroyed.
TEST_F(Windows, OwnedWindowsGoBeforeTheirOwner) {
  TMessageRecorder log;
  log.Watched = {msgDestroy};
  const TWindowHandle main = log.Create(0, {0, 0, 300, 200});
  const TWindowHandle panel = log.Create(main, {10, 10, 100, 100});
  // The last field names the owner, while the parent stays 0. The chain is main, its child panel,
  // the menu owned by that child, and the hint owned by the menu, so destroying main has to follow
  // both kinds of link.
  const TWindowHandle menu = CreateWindowHandle(
      {0, {50, 50, 150, 120}, wsVisible | wsPopup, &TMessageRecorder::Procedure, &log, -1, 0, panel});
  const TWindowHandle hint =
      CreateWindowHandle({0, {60, 60, 90, 70}, wsPopup, &TMessageRecorder::Procedure, &log, -1, 0, menu});
  EXPECT_EQ(WindowOwner(menu), panel);
  EXPECT_EQ(WindowOwner(hint), menu);
  EXPECT_EQ(WindowParent(menu), 0) << "an owned window is still top-level";
  EXPECT_EQ(WindowOwner(panel), 0);
  EXPECT_TRUE(DestroyWindowHandle(main));
  EXPECT_EQ(log.Deliveries,
            (std::vector<TDelivery>{{hint, msgDestroy}, {menu, msgDestroy}, {panel, msgDestroy}, {main, msgDestroy}}));
  EXPECT_FALSE(IsWindowHandleValid(menu));
}

TEST_F(Windows, OnlyTopLevelWindowsHaveOwnersAndOnlyWindowsOwn) {
  TMessageRecorder log;
  const TWindowHandle main = log.Create(0, {0, 0, 300, 200});
  // Given both a parent and an owner, creation keeps the parent and drops the owner.
  const TWindowHandle child =
      CreateWindowHandle({main, {0, 0, 10, 10}, wsVisible, &TMessageRecorder::Procedure, &log, -1, 0, main});
  EXPECT_EQ(WindowOwner(child), 0) << "a child belongs to its parent";
  const TWindowHandle stray =
      CreateWindowHandle({0, {0, 0, 10, 10}, wsPopup, &TMessageRecorder::Procedure, &log, -1, 0, main + 1000});
  // An owner that doesn't exist is no reason to fail, unlike a missing parent. The assertion stops
  // the test here, so the owner query below never runs on handle 0.
  ASSERT_NE(stray, 0);
  EXPECT_EQ(WindowOwner(stray), 0) << "no such owner";
  const TWindowHandle owned =
      CreateWindowHandle({0, {0, 0, 10, 10}, wsPopup, &TMessageRecorder::Procedure, &log, -1, 0, main});
  EXPECT_TRUE(ReparentWindow(owned, main));
  EXPECT_EQ(WindowOwner(owned), 0) << "made a child, it belongs to its parent";
}

}  // namespace
}  // namespace platformtest
