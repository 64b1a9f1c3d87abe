#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/TypInfo.h"

// Form resources: the designed state of a form or data module as readable text.
//
//   object SynthForm: TSynthEditorForm        the root: its name and class
//     Caption = 'SynthForm'                    a published property; strings in single quotes ('' is a
//     Color = $003B3731                        quote, #13 a character by code, + joins parts)
//     Font.Name = 'Arial'                      a member of an object-valued property
//     Options = [wwSmoothing, wwAutoSize]      a set
//     OnCreate = FormCreate                    an event: a published method of the root, by name
//     PopupMenu = SynthRes.WheelMenu           a component: of this resource, or Root.Name of another
//     Glyph = {0A0B0C0D}                       binary data in hexadecimal, white space ignored
//     object SynthPanel: TWPControlForm        a component the root owns, nested in its parent
//       Left = 0
//     end
//   end
//
// Properties are set in the order written (a writer writes them in declaration order, so a range comes
// before a value in it). Lines starting with // are comments.
//
// Components nest at most 64 deep below the root; a deeper resource is refused, so that hostile text
// cannot exhaust the stack. Eight hexadecimal digits are a 32-bit pattern ($FF000000 is -16777216).

// A resource that cannot be read: the message names the resource, the line and the problem.
class EReadError : public Exception {
 public:
  EReadError(std::u16string resource, int line, std::u16string problem);
  const std::u16string& Resource() const { return FResource; }
  int Line() const { return FLine; }
  const std::u16string& Problem() const { return FProblem; }

 private:
  std::u16string FResource;
  int FLine;
  std::u16string FProblem;
};

// The text is not in the resource syntax.
class EParserError : public EReadError {
 public:
  using EReadError::EReadError;
};

// Resources compiled into the module, by name (a form's resource is named after its class). The text
// is kept as given: pass text that lives as long as the module (a string literal).
void RegisterFormResource(std::u16string_view name, std::string_view text);
void UnregisterFormResource(std::u16string_view name);
bool FindFormResource(std::u16string_view name, std::string_view& text);

// Reads a resource into the root being made: the root's properties, then its components, created,
// named, placed in their parents and given their properties; then component references are resolved
// and every component, the root first, gets Loaded once. The root's class must be the resource's class
// or derive from it. On any error every component made so far is freed again before EReadError goes on.
void ReadComponentText(TComponent& root, std::u16string_view resourceName, std::string_view text);
// False when no resource of that name is compiled in.
bool ReadComponentResource(TComponent& root, std::u16string_view resourceName);

// Roots that were read from a resource and still exist, found by name for references between them
// ("SynthRes.WheelMenu"). A reference to a root not yet read waits until it is.
TComponent* FindLoadedRoot(std::u16string_view name);
