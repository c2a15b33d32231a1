// Writes to the registry from a separate process, for the multi-process tests.
//
//   reg_writer values <key> <name prefix> <count>
//       waits for a line on stdin, then writes <count> string values <name prefix>0, 1, ... into
//       HKEY_CURRENT_USER\<key>, one write each; each value's data is its own name.
//   reg_writer churn <key>
//       writes the value "Data" over and over (see ChurnPayload) until it is killed, continuing
//       from the counter the previous run left; prints "ready" after its first write.

#include <cstdio>
#include <iostream>
#include <string>

#include "win/Registry.h"

namespace {

// Data of step n of the churn: its length varies, and both ends name n, so a reader can tell a
// whole value from a mixture of two.
std::string ChurnPayload(long n) {
  const std::string mark = std::to_string(n);
  return mark + ":" + std::string(static_cast<std::size_t>(n * 37 % 6000), char('a' + n % 26)) +
         "\r\n:" + mark;
}

int Values(const std::string& key, const std::string& prefix, int count) {
  std::string go;
  std::getline(std::cin, go);
  win::TRegistry registry;
  if (!registry.OpenKey(key, true)) return 2;
  for (int i = 0; i < count; ++i) {
    const std::string name = prefix + std::to_string(i);
    registry.WriteString(name, name);
  }
  return 0;
}

int Churn(const std::string& key) {
  win::TRegistry registry;
  if (!registry.OpenKey(key, true)) return 2;
  const std::string last = registry.ReadString("Data");
  long n = last.empty() ? 0 : std::stol(last.substr(0, last.find(':')));
  for (bool first = true;; first = false) {
    ++n;
    registry.WriteString("Data", ChurnPayload(n));
    if (first) {
      std::puts("ready");
      std::fflush(stdout);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "values" && argc == 5) return Values(argv[2], argv[3], std::stoi(argv[4]));
    if (command == "churn" && argc == 3) return Churn(argv[2]);
    std::cerr << "usage: reg_writer values <key> <prefix> <count> | churn <key>\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "reg_writer: " << e.what() << "\n";
    return 1;
  }
}
