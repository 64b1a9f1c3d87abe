#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/Cursor.h"
#include "platform/core/Geometry.h"
#include "platform/core/Monitors.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Cursors.h"

class TCustomForm;
class TDataModule;

// A display as the platform reports it; Handle asks the platform more about it (its densities).
struct TMonitor {
  Platform::TMonitorHandle Handle = 0;
  int MonitorNum = 0;
  Platform::TRect BoundsRect;
  Platform::TRect WorkareaRect;
  // The density the user chose for the monitor, or the screen's when monitors cannot be asked.
  int32_t PixelsPerInch = 96;
  bool Primary = true;
};

// The screen: its size and density, the monitors, the cursor table, and the forms and data modules of
// the module.
class TScreen : public TComponent {
 public:
  TScreen();

  int32_t PixelsPerInch() const;
  // The screen's size in pixels.
  int32_t Width() const;
  int32_t Height() const;
  // The rectangle holding every monitor.
  Platform::TRect DesktopRect() const;
  int32_t DesktopWidth() const { return DesktopRect().Width(); }
  int32_t DesktopHeight() const { return DesktopRect().Height(); }
  // The primary monitor's work area.
  Platform::TRect WorkAreaRect() const;
  int MonitorCount() const { return static_cast<int>(Monitors().size()); }
  // The platform's monitors in its order, the primary one first; one covering the screen when the
  // platform is not started.
  std::vector<TMonitor> Monitors() const;
  // The monitor holding the point, else the nearest one.
  TMonitor MonitorFromPoint(Platform::TPoint point) const;

  // The cursor handles by cursor number; unknown numbers give the default cursor's.
  intptr_t Cursors(TCursor cursor) const;
  void SetCursors(TCursor cursor, intptr_t handle);
  // The platform's shape for a cursor number: the standard shapes for their numbers, the handle in the
  // table otherwise; crNone is no shape, unknown numbers the arrow.
  Platform::TCursorHandle CursorShape(TCursor cursor) const;
  // The cursor shown over the whole module (crDefault: each control's own).
  TCursor Cursor = crDefault;

  int FormCount() const { return static_cast<int>(FForms.size()); }
  TCustomForm* Forms(int index) const { return FForms.at(index); }
  int DataModuleCount() const { return static_cast<int>(FDataModules.size()); }
  TDataModule* DataModules(int index) const { return FDataModules.at(index); }
  TCustomForm* ActiveForm = nullptr;

 private:
  friend class TCustomForm;
  friend class TDataModule;
  std::map<TCursor, intptr_t> FCursors;
  std::vector<TCustomForm*> FForms;
  std::vector<TDataModule*> FDataModules;
};
