#pragma once
// The uninstaller that the uninstall entry runs ("QuorUnins.exe /u <kind> <library>"): after the
// user agrees it removes the IDE's registration of the loader, the uninstall entry and the
// library files. The settings, the help and text files and the copied uninstaller stay.

#include "SetupKind.h"

namespace setup {

// Asks, removes, and tells what happened. Returns false when the command names no installation
// it can remove (an unknown kind, a library name that is not a plain "Vss*.dll" file name); it
// says so and changes nothing then.
bool Uninstall(const TSetupKind& kind);

}  // namespace setup
