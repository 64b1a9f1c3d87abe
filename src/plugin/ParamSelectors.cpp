/*
 * Keeps moved values inside their range, or at Min when Max is smaller, and supplies the two
 * designed parameters.
 */
#include "src/plugin/ParamSelectors.h"

#include <algorithm>

void TParamSelector::SetValueEx(int32_t value) { Value = std::clamp(value, Min, std::max(Min, Max)); }

TParamSelectors DesignedParamSelectors() {
  return {{
      {0, 1024, 512, u"|^b^aFrequency"},
      {0, 1024, 768, u"|^b^aAmount"},
  }};
}
