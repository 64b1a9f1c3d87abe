/*
 * Supplies the enumerations' names for the property registry; a value added to either enumeration
 * needs its name at the same position here, or later names shift.
 */
#include "src/graphics/QuickFont_Def.h"

const std::vector<std::u16string>& QFFilterNames() {
  static const std::vector<std::u16string> names = {
      u"QFF_None", u"QFF_Default",     u"QFF_Sharper",      u"QFF_Smoother", u"QFF_Greyscale",
      u"QFF_Blur", u"QFF_LightShadow", u"QFF_StrongShadow", u"QFF_Glow",     u"QFF_OutGlow"};
  return names;
}

const std::vector<std::u16string>& QFHintingNames() {
  static const std::vector<std::u16string> names = {u"QFH_None", u"QFH_Default", u"QFH_Light", u"QFH_Internal",
                                                    u"QFH_LCD"};
  return names;
}
