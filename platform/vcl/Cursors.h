#pragma once

#include <cstdint>

// Cursors are numbers: 0 the default, negative numbers the standard shapes.
using TCursor = int16_t;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6, crSizeNS = -7,
                  crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11, crNo = -12, crHandPoint = -21,
                  crSizeAll = -22;
