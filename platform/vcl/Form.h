#pragma once

#include "platform/vcl/CustomForm.h"

// The form class a program's own forms derive from.
class TForm : public TCustomForm {
 public:
  using TCustomForm::TCustomForm;
};
