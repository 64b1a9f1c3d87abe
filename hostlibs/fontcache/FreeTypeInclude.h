#pragma once

// FreeType's headers are not written for this project's warning level; they are read as system headers so
// that their own warnings stay theirs.
#pragma GCC system_header

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
