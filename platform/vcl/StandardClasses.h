#pragma once

// Puts the class library's own component classes and their published properties into the class
// registry; the registry calls it the first time it is consulted.
void RegisterStandardClasses();
