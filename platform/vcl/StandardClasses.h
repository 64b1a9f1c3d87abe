#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Puts the class library's own component classes and their published properties into the class
// registry; the registry calls it the first time it is consulted.
void RegisterStandardClasses();

// The colour names a form resource may give in place of a number, for every class with colour
// properties.
const std::vector<std::pair<std::u16string, int64_t>>& ColorIdents();
