#pragma once
// What each host IDE's library does when it is loaded and unloaded. Loading registers that host's
// variant classes in place of their bases (the Delphi 3 library registers none: it is the base);
// unloading destroys every singleton, the last created first.

namespace qrv {

void RegisterD3Classes();
void RegisterD4Classes();
void RegisterB4Classes();

// Runs one host's registrations, then those every host makes (the operations' seam under the tree
// dialogs). A failure goes to the error report and the start completes.
void StartLibrary(void (*registerClasses)());
void StopLibrary();

}  // namespace qrv
