#pragma once
// Running SourceSafe's command-line program and asking which SourceSafe is installed.

#include <string>

namespace qrv {

// Runs `"program" arguments` (the caller quotes what the arguments need) hidden, at high
// priority, in this process's current folder and with its environment (which carries SSUSER,
// SSPWD and SSDIR), and waits for it, at most the profile's ProcessTimeout; a program still running
// then is ended with exit code 50. Raises EVCSCmdLineException:
//   -1   "Can not run '<program>' - <system message>" when it cannot be started,
//   50   "Error while running '<program>' - (wrong password?)",
//   100  "Fatal error occoured while running '<program>".
// Every other exit code (1 included) counts as success.
void RunCommandLine(const std::string& program, const std::string& arguments);

// 6 when SourceSafe's automation object can be made and answers the newer database interface, 5
// when it can be made but does not, 0 when it cannot be made.
int GetSourceSafeVersion();

}  // namespace qrv
