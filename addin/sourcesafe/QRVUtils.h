#pragma once
// Small services the whole add-in shares: message boxes with the product's name as caption, the
// wait cursor, the process environment and a file's writability.

#include <string>

#include "vcl/Forms.h"

namespace qrv {

// The application's message box with the product name as caption; Flags are MB_ button and icon
// flags. Returns the button pressed (IDOK, IDYES, ...).
int ShowMessageBox(const std::string& Text, vcl::UINT Flags);
// The same with the error icon and an OK button.
void ShowError(const std::string& Text);

// The hourglass for the whole application, and back to the default cursor. Every long command
// brackets its work with them, EndWait also on failure (TWaitCursor does both).
void BeginWait();
void EndWait();

class TWaitCursor {
 public:
  TWaitCursor() { BeginWait(); }
  ~TWaitCursor() { EndWait(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// A variable of this process's environment, which the programs it starts inherit; an unset
// variable reads as empty.
std::string GetEnvVar(const std::string& Name);
void SetEnvVar(const std::string& Name, const std::string& Value);

// True when the file exists and is not read-only.
bool IsFileWritable(const std::string& Path);

}  // namespace qrv
