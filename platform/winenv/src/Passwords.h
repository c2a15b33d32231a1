#pragma once
// Passwords for the accounts an environment is laid out with.

#include <string>

namespace winenv {

// A new random password of 12 letters and digits (without the look-alikes 0/O, 1/l/I), short
// enough for SourceSafe's default limit of 15 characters.
std::string NewPassword();

}  // namespace winenv
