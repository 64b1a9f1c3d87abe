/*
 * Finds the paint root of a control, keeps the state of its paint list, and composes a root and
 * what it contains into one bitmap. A paint request enters PaintRootWindow, which settles the
 * paint rectangle P and the target; Compose then draws either plainly or through the list, and
 * each list entry reaches its control by PaintListEntry and PaintEntry. An entry that is itself a
 * window comes back into PaintRootWindow with the same bitmap, so the path is recursive. Bitmap
 * and context carry separate origins and clips that must move together, and each step puts back
 * what it changed before the next one runs.
 */
#include "src/controls/QuickPaintRoot.h"

#include <optional>
#include <vector>

#include "platform/core/Painting.h"
#include "platform/vcl/WinControl.h"
#include "src/controls/QuickControls.h"
#include "src/controls/ScratchDIBLease.h"

using Platform::TDeviceContext;
using Platform::TPoint;
using Platform::TRect;
using Platform::TRegion;

// The root is tested before its position is added, so its own Left and Top never enter the offset.
// A control at (5, 7) in a panel at (10, 20) in the root turns an offset of (0, 0) into (15, 27).
// The incoming value is kept as the start, which lets callers seed it with a point or a shift.
TControl* FindPaintRoot(TControl* control, TPoint& offset) {
  TPoint moved = offset;
  for (TControl* c = control; c; c = c->Parent()) {
    if (IsPaintRoot(c)) {
      offset = moved;
      return c;
    }
    moved = {moved.X + c->Left(), moved.Y + c->Top()};
  }
  // `offset` is left as it came here, although `moved` has by now collected the whole chain of
  // parents.
  return control;
}

TControl* FindPaintRoot(TControl* control) {
  TPoint offset;
  return FindPaintRoot(control, offset);
}

bool IsPaintRoot(const TControl* control) {
  const TQuickControlCanvasEx* canvas = QuickCanvasOf(control);
  return canvas && (canvas->QuickFlags() & qfPaintRoot);
}

bool IsComposedQuickControl(const TControl* control) {
  const TQuickControlCanvasEx* canvas = QuickCanvasOf(control);
  return canvas && !(canvas->QuickFlags() & qfPaintRoot);
}

void SetPaintRoot(TControl* control, bool value) {
  const TQuickFlags flags = GetQuickFlagsOf(control);
  // Clearing the root flag leaves qfNoFlicker set, so the control goes on painting through a
  // buffer.
  const TQuickFlags wanted = value ? flags | qfPaintRoot | qfNoFlicker : flags & ~TQuickFlags{qfPaintRoot};
  if (wanted == flags) return;
  // The same call stands on both sides of the flag change because the flag decides which root it
  // finds. When a control becomes a root, the first call reaches the root above that has listed it
  // so far, the second the control itself.
  InvalidatePaintList(control);
  SetQuickFlagsOf(control, wanted);
  InvalidatePaintList(control);
}

void InvalidatePaintList(TControl* control) {
  // Marking is all that happens here, so many changes in a row cost one rebuild, made when the
  // list is next needed.
  if (TQuickControlCanvasEx* canvas = QuickCanvasOf(FindPaintRoot(control))) canvas->PaintList()->Valid = 0;
}

void InvalidateParentPaintList(TControl* control) {
  if (control->Parent()) InvalidatePaintList(control->Parent());
}

void LockPaintList(TWinControl* form) {
  // Locks are counted and may nest; the list is usable again when the count is back at 0.
  if (TQuickControlCanvasEx* canvas = QuickCanvasOf(FindPaintRoot(form))) ++canvas->PaintList()->LockCount;
  form->DisableAlign();
}

void UnlockPaintList(TWinControl* form) {
  if (TQuickControlCanvasEx* canvas = QuickCanvasOf(FindPaintRoot(form))) {
    TQuickPaintList& list = *canvas->PaintList();
    // The count stops at 0, so an unlock without a lock cannot make it negative and upset later
    // pairs.
    if (list.LockCount > 0) --list.LockCount;
  }
  form->EnableAlign();
}

bool EnsurePaintList(TControl* root) {
  TQuickControlCanvasEx* canvas = QuickCanvasOf(root);
  // False means that the list cannot say, not that nothing is visible: InvalidateChildRect then
  // takes the whole rectangle and ClipRectToVisible leaves its rectangle as it is.
  if (!canvas || !canvas->HasPaintList() || canvas->PaintList()->LockCount > 0) return false;
  if (!canvas->PaintList()->Valid) {
    if (TWinControl* windowed = root->AsWinControl()) RebuildPaintList(windowed);
  }
  return true;
}

void RebuildPaintList(TWinControl* root) {
  if (!root->HandleAllocated()) return;
  const TRect r = root->GetRect_Outside();
  // Everything inside the outside rectangle counts as visible at the start.
  TRegion visible(r);
  BuildPaintList(*root, nullptr, visible, r);
}

namespace {

// Narrows the context's clip to a region given in its logical coordinates.
void IntersectClipRegion(TDeviceContext& dc, TRegion region) {
  // A clip region is in device units, so both operands are brought there first. Without a clip
  // region of its own, the context's system region stands in; it comes in screen coordinates and
  // is moved by the device origin.
  TRegion clip;
  if (!dc.ReadClipRegion(clip)) {
    dc.ReadSystemRegion(clip);
    clip.Offset(-dc.DeviceOrigin().X, -dc.DeviceOrigin().Y);
  }
  // Logical to device: with a window origin of (-10, -20), the logical point (0, 0) becomes the
  // device point (10, 20). The region was passed by value, so the caller's stays unmoved.
  region.Offset(-dc.WindowOrigin().X, -dc.WindowOrigin().Y);
  clip.Combine(clip, region, Platform::cmAnd);
  dc.SelectClipRegion(&clip);
}

std::optional<TRegion> ReadClip(const TDeviceContext& dc) {
  TRegion clip;
  // No clip region and an empty one are different: the first lets everything through, the second
  // nothing. The empty optional keeps them apart until RestoreClip.
  if (!dc.ReadClipRegion(clip)) return std::nullopt;
  return clip;
}

void RestoreClip(TDeviceContext& dc, const std::optional<TRegion>& clip) {
  dc.SelectClipRegion(clip ? &*clip : nullptr);
}

// `w` is the origin saved before the first child, so positions are set from it and do not add up.
// With `w` at (0, 0) and a child at (30, 40) the origin becomes (-30, -40), and the child's (0, 0)
// lands on (30, 40).
void SetOrigin(TDeviceContext& dc, TPoint w, int32_t dx, int32_t dy) { dc.SetWindowOrigin({w.X - dx, w.Y - dy}); }

// The control's own drawing and its windowless children's, as the platform paints a window: the children
// over the control, each through its paint message.
void PaintPlain(TWinControl& control, TDeviceContext& s, TDIB* bitmap, const TRect& p,
                const std::optional<TRegion>& savedClip) {
  const TPoint w = s.WindowOrigin();
  std::vector<TControl*> children;
  for (int i = 0; i < control.ControlCount(); ++i) {
    TControl* child = control.Controls(i);
    if (child->AsWinControl() || !child->Visible()) continue;
    if (Platform::IsRectEmpty(Platform::IntersectRect(child->BoundsRect(), p))) continue;
    children.push_back(child);
    const TControlStyle style = child->ControlStyle();
    // What an opaque child covers is cut out of the control's own drawing, since the child paints
    // every pixel there afterwards.
    if ((style & csOpaque) || (!bitmap && (style & csQuickTransparent))) s.ExcludeClipRect(child->BoundsRect());
  }
  // Children may cover the whole paint rectangle, and then the control's own drawing is skipped.
  if (!Platform::IsRectEmpty(s.ClipBox())) control.PaintWindow(s);
  // The cut-outs must go before the children paint, for they are the very areas the children draw
  // in.
  RestoreClip(s, savedClip);
  for (TControl* child : children) {
    SetOrigin(s, w, child->Left(), child->Top());
    s.IntersectClipRect(LocalRect(child));
    if (!Platform::IsRectEmpty(s.ClipBox())) {
      // The bitmap's origin is moved by hand alongside the context's. It is moved relatively and
      // so must be undone after each child, while the context's is set afresh from `w`.
      if (bitmap) bitmap->MoveOrigin(child->Left(), child->Top());
      child->Perform(Platform::msgPaint, s.Handle(), reinterpret_cast<int64_t>(bitmap));
      if (bitmap) bitmap->MoveOrigin(-child->Left(), -child->Top());
    }
    RestoreClip(s, savedClip);
  }
}

void PaintListEntry(const TQuickPaintEntry& entry, TDeviceContext& s, TDIB* bitmap, TPoint w) {
  TControl& control = *entry.Control;
  // Rect and Region of an entry are in the root's coordinates; with the origin at the control,
  // both are shifted back by the entry's offset. The region is copied first because the list keeps
  // its own for the next paint.
  SetOrigin(s, w, entry.OffsetX, entry.OffsetY);
  if (entry.Region) {
    TRegion region = *entry.Region;
    region.Offset(-entry.OffsetX, -entry.OffsetY);
    IntersectClipRegion(s, std::move(region));
  } else {
    s.IntersectClipRect(Platform::OffsetRect(entry.Rect, -entry.OffsetX, -entry.OffsetY));
  }
  const TRect clipBox = s.ClipBox();
  // Entries paint into a bitmap or not at all; PaintRootWindow buffers whenever there is a list,
  // so one is at hand. This return comes before the bitmap is touched, and PaintListed resets the
  // context.
  if (Platform::IsRectEmpty(clipBox) || !bitmap) return;

  bitmap->MoveOrigin(entry.OffsetX, entry.OffsetY);
  // Read after the origin has moved, and therefore set back below before the origin returns.
  const TRect savedBitmapClip = bitmap->ClipRect();
  bitmap->IntersectClipRect(clipBox);
  TQuickControlCanvasEx* canvas = QuickCanvasOf(&control);
  const TQuickFlags flags = canvas ? canvas->QuickFlags() : 0;
  if (canvas) {
    // The canvas borrows bitmap and context for this entry alone. PaintEntry finds its bitmap
    // through the canvas, so this must precede the call.
    canvas->SetDIB(bitmap);
    if (!(flags & qfDIBOnly)) canvas->SetHandle(s.Handle());
  }
  if (!bitmap->ClipIsEmpty()) {
    const bool regionClip = (flags & qfRegionClip) && !(entry.Kind & pkWindow);
    PaintPerClipRect(s, *bitmap, savedBitmapClip, regionClip, false, [&] { PaintEntry(control, entry.Kind); });
  }
  if (canvas) {
    if (!(flags & qfDIBOnly)) canvas->SetHandle(0);
    canvas->SetDIB(nullptr);
  }
  bitmap->SetClipRect(savedBitmapClip);
  bitmap->MoveOrigin(-entry.OffsetX, -entry.OffsetY);
}

// The list back to front, each entry clipped to what can be seen of it.
void PaintListed(const TQuickPaintList& list, const TRect& p, TDeviceContext& s, TDIB* bitmap,
                 const std::optional<TRegion>& savedClip) {
  const TPoint w = s.WindowOrigin();
  for (int32_t i = list.Count() - 1; i >= 0; --i) {
    const TQuickPaintEntry& entry = list[i];
    // An entry whose visible part misses the paint rectangle would be clipped to nothing. Rect bounds the
    // region, so it answers first.
    if (Platform::IsRectEmpty(Platform::IntersectRect(entry.Rect, p)) || (entry.Region && !entry.Region->Intersects(p)))
      continue;
    PaintListEntry(entry, s, bitmap, w);
    RestoreClip(s, savedClip);
  }
  s.SetWindowOrigin(w);
}

// The buffered paint's temporary bitmap: P's size, clipped to the pending update, P's top-left at its
// (0, 0) for both the bitmap and its context.
class TPaintBuffer {
 public:
  TPaintBuffer(const TRect& p, std::optional<TRegion>& update) : FBitmap(p.Width(), p.Height()), FP(p) {
    TDeviceContext& dc = FBitmap.DC();
    // The pending region is shifted in place into the bitmap's pixels, so the caller's copy is
    // changed too. For P = (100, 50, 300, 150) the bitmap is 200 by 100, and the window's point
    // (100, 50) falls on its pixel (0, 0).
    if (update) {
      update->Offset(-p.Left, -p.Top);
      dc.SelectClipRegion(&*update);
    }
    FOrigin = dc.WindowOrigin();
    dc.SetWindowOrigin({FOrigin.X + p.Left, FOrigin.Y + p.Top});
    FBitmap->MoveOrigin(-p.Left, -p.Top);
  }
  ~TPaintBuffer() {
    // The lease is a member and ends after this body, so the bitmap is handed back with its clip
    // and origins as they were found, even if CopyTo was not called.
    if (!FRestored) Restore();
  }
  TPaintBuffer(const TPaintBuffer&) = delete;
  TPaintBuffer& operator=(const TPaintBuffer&) = delete;

  TDIB* Bitmap() const { return FBitmap.Get(); }
  // The painted pixels to the target at P; the bitmap is done with.
  void CopyTo(TDeviceContext& target) {
    // The origin has to be back first, because the source rectangle below counts from the bitmap's
    // own (0, 0).
    Restore();
    FBitmap->DrawToDC(target, FP.Left, FP.Top, {0, 0, FP.Width(), FP.Height()});
  }

 private:
  void Restore() {
    TDeviceContext& dc = FBitmap.DC();
    dc.SelectClipRegion(nullptr);
    dc.SetWindowOrigin(FOrigin);
    FBitmap->MoveOrigin(FP.Left, FP.Top);
    FRestored = true;
  }

  TScratchDIBLease FBitmap;
  TRect FP;
  TPoint FOrigin;
  bool FRestored = false;
};

// Composes into `s` (the bitmap's context when there is a bitmap): plainly, or through the list.
void Compose(TWinControl& control, TQuickControlCanvasEx& canvas, TDeviceContext& s, TDIB* bitmap, const TRect& p) {
  const std::optional<TRegion> savedClip = ReadClip(s);
  const TPoint w = s.WindowOrigin();
  // A control painting a copy of itself (csPaintCopy, set by PaintControlToDIB) bypasses the list,
  // whose entries are cut to what is visible in the root's window.
  if (!canvas.HasPaintList() || (control.ControlState() & csPaintCopy)) {
    PaintPlain(control, s, bitmap, p, savedClip);
  } else {
    PaintListed(*canvas.PaintList(), p, s, bitmap, savedClip);
  }
  s.SetWindowOrigin(w);
}

}  // namespace

// P comes from one of three places: the clip of a given bitmap, the clip box of a given context,
// or the session of the window's own paint. A given bitmap is composed into directly, since its
// owner does the copying.
void PaintRootWindow(TWinControl& control, TDeviceContext* dc, TDIB* dib) {
  TQuickControlCanvasEx* canvas = QuickCanvasOf(&control);
  if (!canvas) return;
  // A list forces buffering even without qfNoFlicker, because its entries need a bitmap.
  const bool buffered = (canvas->QuickFlags() & qfNoFlicker) || canvas->HasPaintList();
  const Platform::TWindowHandle window = control.HandleAllocated() ? control.Handle() : 0;

  // Nothing pending is no update region: clipping the bitmap to an empty one would paint nothing.
  std::optional<TRegion> update;
  // The update region has to be read before BeginWindowPaint, which validates the window and
  // leaves the region empty.
  auto takeUpdate = [&] {
    if (!buffered || !window) return;
    update.emplace();
    if (Platform::WindowUpdateRegion(window, *update) == Platform::rkNull) update.reset();
  };
  std::optional<Platform::TPaintSession> session;
  TRect p;
  if (dib) {
    p = dib->ClipRect();
  } else if (dc) {
    takeUpdate();
    p = dc->ClipBox();
  } else {
    if (!window) return;
    // A window inside another root is painted by that root. Its own request is only marked as
    // done; otherwise the system would keep sending the paint message.
    if (FindPaintRoot(&control) != &control) {
      Platform::ValidateWindowRect(window, nullptr);
      return;
    }
    takeUpdate();
    session = Platform::BeginWindowPaint(window);
    p = session->PaintRect;
    dc = session->DC.get();
  }

  if (!Platform::IsRectEmpty(p) && !control.IsDestroying() && (dib || dc)) {
    if (dib) {
      if (TDeviceContext* s = dib->DC()) {
        canvas->SetDIB(dib);
        Compose(control, *canvas, *s, dib, p);
        canvas->SetDIB(nullptr);
      }
    } else if (buffered) {
      if (canvas->HasPaintList()) {
        TQuickPaintList& list = *canvas->PaintList();
        // Unlike EnsurePaintList, this does not look at the lock: the list is about to be painted
        // from and must be current.
        if (!list.Valid) RebuildPaintList(&control);
        // This narrows the target and not the buffer, so it takes effect at the final copy.
        if (list.BaseClipRgn) IntersectClipRegion(*dc, *list.BaseClipRgn);
      }
      TPaintBuffer buffer(p, update);
      canvas->SetDIB(buffer.Bitmap());
      Compose(control, *canvas, *buffer.Bitmap()->DC(), buffer.Bitmap(), p);
      canvas->SetDIB(nullptr);
      buffer.CopyTo(*dc);
    } else {
      Compose(control, *canvas, *dc, nullptr, p);
    }
  }
  // Reached also when nothing was painted, because a begun paint must be ended.
  if (session) Platform::EndWindowPaint(window, *session);
}

namespace {

void PaintDirect(TControl& control, TPaintEntryKind kind, TDIB* bitmap) {
  // The nested window takes the bitmap branch of PaintRootWindow and composes in place, without a
  // second buffer.
  if (kind & pkWindow) {
    if (TWinControl* windowed = control.AsWinControl(); windowed && bitmap) {
      PaintRootWindow(*windowed, bitmap->DC(), bitmap);
    }
    return;
  }
  TQuickControlCanvasEx* canvas = QuickCanvasOf(&control);
  if ((kind & pkOverlay) && canvas) {
    // The flag is up during this one Paint, which is how the control can tell its overlay pass
    // from the normal one.
    canvas->SetOverlayPass(true);
    control.Paint();
    canvas->SetOverlayPass(false);
    return;
  }
  control.Paint();
}

}  // namespace

// A semi-transparent control paints over a copy of what lies behind it, and that layer is blended back by
// the straight rule: background + (painted - background) * PaintAlpha / 256.
void PaintEntry(TControl& control, TPaintEntryKind kind) {
  TQuickControlCanvasEx* canvas = QuickCanvasOf(&control);
  TDIB* bitmap = canvas ? canvas->DIB() : nullptr;
  const int32_t alpha = control.PaintAlpha();
  // 256 is full opacity and needs no layer.
  if (alpha >= 256 || (kind & pkDirect) || !bitmap) return PaintDirect(control, kind, bitmap);
  if (alpha <= 0) return;

  // The layer is as large as the clip, not the control, which keeps a small repaint of a large
  // control cheap.
  const TRect c = bitmap->ClipRect();
  TScratchDIBLease layer(c.Width(), c.Height());
  bitmap->CopyTo(*layer, 0, 0, c);
  // A canvas without a handle is remembered as 0, and that is what it gets back at the end.
  const intptr_t handle = canvas->HandleAllocated() ? canvas->Handle() : 0;
  TDeviceContext& layerDC = layer.DC();
  const TPoint layerOrigin = layerDC.WindowOrigin();
  canvas->SetDIB(layer.Get());
  canvas->SetHandle(layerDC.Handle());
  // Both origins are shifted so that Paint can go on using the control's coordinates. For a clip
  // of (20, 10, 120, 60) the layer is 100 by 50, and its pixel (0, 0) is the control's (20, 10).
  layer->MoveOrigin(-c.Left, -c.Top);
  layerDC.SetWindowOrigin(c.TopLeft());
  if (kind & pkWindow) {
    if (TWinControl* windowed = control.AsWinControl()) PaintRootWindow(*windowed, &layerDC, layer.Get());
  } else {
    control.Paint();
  }
  layerDC.SetWindowOrigin(layerOrigin);
  layer->MoveOrigin(c.Left, c.Top);
  canvas->SetHandle(handle);
  canvas->SetDIB(bitmap);
  // With a background of 100, a painted value of 200 and an alpha of 128, the rule gives 100 + 100
  // * 128 / 256 = 150. Where the control painted nothing, painted equals background and the pixel
  // stays as it was.
  layer->AlphaDrawTo(*bitmap, c.Left, c.Top, {0, 0, c.Width(), c.Height()}, -alpha);
}

void PaintControlToDIB(TControl& control, TDIB& dib, int32_t x, int32_t y) {
  TQuickControlCanvasEx* canvas = QuickCanvasOf(&control);
  if (!canvas || !dib.DC()) return;
  TDeviceContext& dc = *dib.DC();
  // The canvas may be in the middle of another paint, so its bitmap and handle are saved and put
  // back last.
  TDIB* const oldDIB = canvas->DIB();
  const intptr_t oldHandle = canvas->HandleAllocated() ? canvas->Handle() : 0;
  canvas->SetDIB(&dib);
  canvas->SetHandle(dc.Handle());
  dib.MoveOrigin(x, y);
  const TPoint origin = dc.SetWindowOrigin({-x, -y});
  // The clip is read and restored under the moved origin, hence the mirrored order at the end.
  const TRect savedClip = dib.ClipRect();
  dib.IntersectClipRect(control.GetRect_Outside());
  const TControlState state = control.ControlState();
  control.SetControlState(state | csPaintCopy);
  control.Paint();
  control.SetControlState(state);
  dib.SetClipRect(savedClip);
  dc.SetWindowOrigin(origin);
  dib.MoveOrigin(-x, -y);
  canvas->SetHandle(oldHandle);
  canvas->SetDIB(oldDIB);
}

void PaintControlImage(TControl& control, TDIB& dib, int32_t x, int32_t y) {
  // Seeding with (-x, -y) makes the result the root's point that belongs at the bitmap's (0, 0).
  // For a control at (30, 40) in the root and x = y = 5 it is (25, 35), which puts the control at
  // (5, 5).
  TPoint offset{-x, -y};
  TControl* root;
  if (control.AsWinControl()) {
    root = FindPaintRoot(&control, offset);
  } else {
    // A windowless control starts the walk at its parent, so that if no root is found, a window is
    // still there to do the painting.
    if (!control.Parent()) return;
    offset = {offset.X + control.Left(), offset.Y + control.Top()};
    root = FindPaintRoot(control.Parent(), offset);
  }
  TWinControl* windowed = root->AsWinControl();
  if (!windowed || !dib.DC()) return;
  if (TQuickControlCanvasEx* canvas = QuickCanvasOf(windowed); canvas && canvas->HasPaintList()) {
    // The bitmap branch of PaintRootWindow takes the list as it stands, so a stale one is rebuilt
    // here.
    if (!canvas->PaintList()->Valid) RebuildPaintList(windowed);
  }
  TDeviceContext& dc = *dib.DC();
  dib.MoveOrigin(-offset.X, -offset.Y);
  const TPoint origin = dc.SetWindowOrigin(offset);
  PaintRootWindow(*windowed, &dc, &dib);
  dc.SetWindowOrigin(origin);
  dib.MoveOrigin(offset.X, offset.Y);
}
