#pragma once

#include <cstdint>

#include "platform/vcl/Component.h"
#include "platform/vcl/Control.h"
#include "platform/vcl/Method.h"
#include "platform/vcl/WinControl.h"

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon : uint32_t { biSystemMenu = 1u << 0, biMinimize = 1u << 1, biMaximize = 1u << 2, biHelp = 1u << 3 };
using TBorderIcons = uint32_t;

// A top-level window designed as a whole: made from its form resource (named after its class) when it is
// created, then told so through OnCreate. Forms are hidden until shown.
class TCustomForm : public TWinControl {
 public:
  explicit TCustomForm(TComponent* owner);
  ~TCustomForm() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;

  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle style);
  TBorderIcons BorderIcons = biSystemMenu | biMinimize | biMaximize;
  // Whether the form scales itself from its design density to the screen's when it is made.
  bool Scaled = true;
  // The density the form was designed at.
  int32_t PixelsPerInch;
  bool OldCreateOrder = false;
  bool ScreenSnap = false;
  int32_t SnapBuffer = 10;
  bool KeyPreview = false;
  int32_t TextHeight = 13;

  TWinControl* ActiveControl() const { return FActiveControl; }
  // EInvalidOperation for a control that is not on this form.
  void SetActiveControl(TWinControl* control);

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;

  void ChangeScale(int32_t m, int32_t d) override;

 protected:
  bool CanBeTopLevel() const override { return true; }
  void CreateParams(TCreateParams& params) override;
  void UpdateShowing() override;
  void CMVisibleChanged(TMessage& message) override;
  void Notification(TComponent* component, TOperation operation) override;
  virtual void DoCreate();
  virtual void DoDestroy();

 private:
  TFormBorderStyle FBorderStyle = bsSizeable;
  TWinControl* FActiveControl = nullptr;
};

// The form a control is on, through its parents; nullptr when there is none.
TCustomForm* GetParentForm(const TControl* control);
