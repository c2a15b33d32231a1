#pragma once
// Passwords that are not given on the command line, where every user of the machine could read
// them in the process list.

#include <string>

namespace ssexe {

// At a terminal: asks with the prompt on the error stream and reads without echo, twice when
// confirm is set (the two must match). Otherwise the first line of standard input. Raises
// ECommandError when there is no line to read or the two typed passwords differ.
std::string ReadPassword(const std::string& prompt, bool confirm);

}  // namespace ssexe
