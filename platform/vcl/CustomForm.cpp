/*
 * Runs a form's life from its resource to its destruction. The constructor sets defaults and
 * enters the form in the screen's list; AfterConstruction then reads the resource, scales the
 * result to the screen's density and raises OnCreate. Destruction raises OnDestroy first and later
 * takes the form off the list.
 */
#include "platform/vcl/CustomForm.h"

#include <algorithm>

#include "platform/vcl/FormResources.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/SysUtils.h"

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner), PixelsPerInch(Screen().PixelsPerInch()) {
  FControlStyle =
      csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks | csPannable | csGestures;
  FVisible = false;
  SetColor(clBtnFace);
  FWidth = 320;
  FHeight = 240;
  Screen().FForms.push_back(this);
}

TCustomForm::~TCustomForm() {
  // At shutdown the screen may be gone before the form, and then there is no list to leave.
  if (!ScreenExists()) return;
  TScreen& screen = Screen();
  std::erase(screen.FForms, this);
  if (screen.ActiveForm == this) screen.ActiveForm = nullptr;
}

void TCustomForm::AfterConstruction() {
  SetLoading(true);
  const bool read = ReadComponentResource(*this, ClassName());
  SetLoading(false);
  // Reading may have replaced PixelsPerInch with the design density. A form designed at 96 on a
  // screen of 144 is scaled by 144/96.
  if (read && Scaled && PixelsPerInch != Screen().PixelsPerInch()) {
    const int32_t designed = PixelsPerInch;
    PixelsPerInch = Screen().PixelsPerInch();
    ScaleBy(PixelsPerInch, designed);
  }
  if (!OldCreateOrder) DoCreate();
}

void TCustomForm::BeforeDestruction() {
  // Keeps OnDestroy from being raised again once destruction is under way.
  if (DestructionStarted()) return;
  DoDestroy();
  TWinControl::BeforeDestruction();
}

void TCustomForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TCustomForm::DoDestroy() {
  if (OnDestroy) OnDestroy(this);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle style) {
  if (style == FBorderStyle) return;
  FBorderStyle = style;
  if (HandleAllocated()) Invalidate();
}

void TCustomForm::SetActiveControl(TWinControl* control) {
  if (control == FActiveControl) return;
  if (control && !ContainsControl(control)) throw EInvalidOperation(u"Invalid control: it is not on this form");
  if (FActiveControl) FActiveControl->RemoveFreeNotification(this);
  FActiveControl = control;
  // Free notification lets Notification clear the reference when the control is destroyed before
  // the form.
  if (control) control->FreeNotification(this);
}

void TCustomForm::Notification(TComponent* component, TOperation operation) {
  if (operation == TOperation::opRemove && component == FActiveControl) FActiveControl = nullptr;
  TWinControl::Notification(component, operation);
}

void TCustomForm::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  // A form without a parent is a top-level window, so the parent chosen by the base class is
  // dropped.
  if (!Parent() && !ParentWindow()) params.WndParent = 0;
}

void TCustomForm::UpdateShowing() {
  // A top-level form has no parent to create its window, so becoming visible does it here, before
  // the base class updates the showing state.
  if (FVisible && !HandleAllocated() && !Parent() && !ParentWindow()) HandleNeeded();
  TWinControl::UpdateShowing();
}

void TCustomForm::CMVisibleChanged(TMessage& message) {
  TWinControl::CMVisibleChanged(message);
  if (FVisible && OnShow) OnShow(this);
  if (!FVisible && OnHide) OnHide(this);
}

// A form keeps its place on the screen: only its size and its contents scale.
void TCustomForm::ChangeScale(int32_t m, int32_t d) {
  if (m == d || d == 0) return;
  // Taken before the base class scales, so the size is scaled once from its old value: width 320
  // at 144/96 becomes 480. Alignment waits until contents and size both fit.
  const int32_t left = FLeft, top = FTop, width = FWidth, height = FHeight;
  DisableAlign();
  TWinControl::ChangeScale(m, d);
  SetBounds(left, top, MulDiv(width, m, d), MulDiv(height, m, d));
  EnableAlign();
}

TCustomForm* GetParentForm(const TControl* control) {
  // The search begins at the parent, so a form passed in is not returned as its own form.
  for (TControl* parent = control ? control->Parent() : nullptr; parent; parent = parent->Parent()) {
    if (auto* form = dynamic_cast<TCustomForm*>(parent)) return form;
  }
  return nullptr;
}
