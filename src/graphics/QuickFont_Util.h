#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/graphics/QuickFont_Def.h"

// Where font files are: the installed-font table and the font folders.
//
// The installed-font table lists every TrueType and OpenType face the system's font configuration knows,
// by the face name a program asks for (the face's own family name, without style words) and its style
// bits, sorted by file. The font folders are searched for font files given by name; a folder holds a file
// when the file lies in it or, since installed fonts are sorted into folders below the system's font
// folder, when the configuration knows a font file of that name anywhere below it.
namespace QuickFontUtil {

// Builds the table on the first start-up; later ones only count.
void Initialization();
void Finalization();

// Empty before start-up.
const TFontArray& FontTable();

// The record for the face and style: the exact match, else among the records of that face name the one
// whose bold and italic bits differ in the fewest places, a regular record preferred when none matches
// them all. Face names compare without regard to case. Nothing when no record has the name.
std::optional<TFontRecord> FindFontRecord(std::u16string_view name, uint8_t style);

// The faces the configuration names as stand-ins with the same metrics for a face that may not be
// installed ("Arial" and "Liberation Sans"), best first; generic fall-backs are not among them.
std::vector<std::u16string> SubstituteFaces(std::u16string_view name);

// The folder the system's fonts are installed in, with a trailing separator; empty before start-up or
// when the configuration names none.
std::u16string SystemFontFolder();

// The folders searched for font files, the first one the default. Set when the vector-font unit starts.
std::vector<std::u16string>& FontFolders();

// The path of the file in the folder (both as given), or nothing when the folder holds no such file.
std::optional<std::u16string> FileInFolder(std::u16string_view folder, std::u16string_view fileName);

// The path for a font file name: ".ttf" added when it has no extension, the first font folder when it has
// no folder; when that file does not exist, the file name in each font folder from the last to the first
// until one holds it. Nothing when none does.
std::optional<std::u16string> FindFontFile(std::u16string_view fileName);
// FindFontFile's answer, or when no folder holds the file its path in the first folder.
std::u16string ResolveFontFile(std::u16string_view fileName);

// The outline font file the configuration matches best to the face in its regular style: the face itself
// when it is installed, else the configuration's choice among the faces of its kind. `generic` ("sans-serif",
// "monospace") names that kind for faces the configuration does not know. Nothing without a configuration
// or when the match is not an outline font file.
std::optional<std::u16string> MatchFace(std::u16string_view face, std::u16string_view generic);

}  // namespace QuickFontUtil
