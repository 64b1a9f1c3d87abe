#pragma once

// Start-up and finalisation of every unit of the plug-in library, in dependency order; the library's load
// and unload run them, and a program that links the units directly runs them itself.
namespace PlugLibrary {
void Initialization();
void Finalization();
}  // namespace PlugLibrary
