// SS.EXE, SourceSafe's command-line program.

#include <string>
#include <vector>

#include "Command.h"

int main(int argc, char** argv) {
  return ssexe::RunSS(std::vector<std::string>(argv + 1, argv + argc));
}
