#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Geometry.h"
#include "src/controls/ExtraQuickCustomControl.h"
#include "src/graphics/BmpLists.h"

// Bits of a container's ContainerFlags.
enum TContainerFlag : uint32_t {
  cfMoveDockedForms = 1u << 3,  // docked child forms keep touching the edges they touched when it is resized
};

// The windowed container every editor is built on: it fills itself with its colour or tiles a wallpaper
// (nine-slice, by the wallpaper's margins), and may have a frame outside its client area.
class TWPControl : public TExtraQuickCustomControl {
 public:
  explicit TWPControl(TComponent* owner);
  ~TWPControl() override;

  using TExtraQuickCustomControl::NoFlicker;
  using TExtraQuickCustomControl::SetNoFlicker;
  using TExtraQuickCustomControl::SetTransparent;
  using TExtraQuickCustomControl::Transparent;

  // Owned; any change of it repaints the control. Setting it takes the given bitmap's content.
  TDIBmp* WallPaper() const { return FWallPaper.get(); }
  void SetWallPaper(const TDIBmp* wallPaper);
  // The wallpaper's margins (left, top, right and bottom widths): what shows once at each edge.
  const TRect& Border() const { return FBorder; }
  void SetBorder(const TRect& border);
  // Widths of the frame outside the client area, on the left, top, right and bottom.
  const TRect& WindowBorder() const { return FWindowBorder; }
  void SetWindowBorder(const TRect& border);

  uint32_t ContainerFlags = 0;
  // Replaces the standard fill when assigned; it reads the canvas's bitmap as Paint would.
  TNotifyEvent OnPaint;
  // After the window moved.
  TNotifyEvent OnMove;

  void Paint() override;
  // The fill of a width x height area into the bitmap: the wallpaper tiled, or without one the bitmap's
  // whole clip rectangle in the control's colour at opacity `alpha` (nothing below 1).
  void PaintWallpaper(TDIB& dib, int32_t width, int32_t height, int32_t alpha);

  // The wallpaper follows the control's density and its margins the scale.
  void ChangeScale(int32_t m, int32_t d) override;

 protected:
  void Dispatch(TMessage& message) override;
  // A container is never erased: its fill covers all of it.
  void WMEraseBackground(TMessage& message) override;
  void WMPaint(TMessage& message) override;
  void WMSize(TMessage& message) override;
  void CreateWnd() override;
  // The client area is the window less WindowBorder.
  virtual void WMNonClientCalcSize(TMessage& message);
  // The frame, drawn on the window outside the client area: the wallpaper tiled over it, or a black
  // line, a shaded edge and the colour. The platform sends no message of its own for it, so it is
  // drawn with each paint of the window while WindowBorder is not empty.
  virtual void PaintNonClient();
  virtual void WMMove(TMessage& message);

 private:
  void WallPaperChanged(TObject* sender);
  bool HasWindowBorder() const;
  // The docked forms' edges that touched the right or bottom edge of a client area `from` touch them in
  // `to`: stretched when they touched the opposite edge too, else moved.
  void MoveDockedForms(Platform::TSize from, Platform::TSize to);

  std::unique_ptr<TDIBmp> FWallPaper;
  TRect FBorder;
  TRect FWindowBorder;
  // The client size the docked forms were placed against.
  Platform::TSize FDockedClientSize;
};

// The unit's start-up and shutdown (counted): the quick controls, and the containers' and forms' entries
// in the class registry.
namespace WPControl {
void Initialization();
void Finalization();
}  // namespace WPControl
