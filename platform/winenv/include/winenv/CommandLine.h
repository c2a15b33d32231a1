#pragma once
// The command line of the winenv program:
//   winenv init PREFIX [--demo] [--host delphi3|delphi4|cbuilder4] [--no-host] [--no-sourcesafe]
//                      [--no-register] [--no-database] [--user NAME] [--bin DIR]
//                      [--addin] [--distribution] [--store-login]
//   winenv --help

#include <filesystem>
#include <string>
#include <vector>

#include "winenv/Layout.h"

namespace winenv {

// A command line that does not parse; the program shows it with the usage text.
class EUsageError : public EWinEnvError {
  RTL_DECLARE_CLASS(EUsageError)
 public:
  using EWinEnvError::EWinEnvError;
};

struct TCommandLine {
  bool help = false;
  std::filesystem::path prefix;
  TLayoutOptions options;  // binDir stays empty unless --bin was given
};

// The arguments after the program's name.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);
std::string UsageText();

}  // namespace winenv
