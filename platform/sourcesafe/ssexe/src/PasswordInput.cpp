/*
 * Reads one password from standard input: a plain line when the input is piped, or a prompted line
 * with the echo off at a terminal. Both ways end in ReadLine, which raises when there is no line.
 * Prompts go to stderr, so redirected standard output stays free of them.
 */
#include "PasswordInput.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "CommandLine.h"

namespace ssexe {

namespace {

// Turns the terminal's echo off for its lifetime.
class TNoEcho {
 public:
  TNoEcho() {
    if (::tcgetattr(STDIN_FILENO, &saved_) != 0) return;
    termios quiet = saved_;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // Stays false when either terminal call fails, so the destructor restores only settings that
    // were really saved and changed.
    active_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
  }
  ~TNoEcho() {
    if (active_) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
  }
  TNoEcho(const TNoEcho&) = delete;
  TNoEcho& operator=(const TNoEcho&) = delete;

 private:
  termios saved_{};
  bool active_ = false;
};

std::string ReadLine() {
  std::string line;
  if (!std::getline(std::cin, line))
    throw ECommandError(
        "No password: give it on the command line, type it at the terminal or pass it on "
        "standard input");
  // Piped text with Windows line ends leaves a carriage return that is not part of the password.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string Typed(const std::string& prompt) {
  std::fprintf(stderr, "%s", prompt.c_str());
  std::fflush(stderr);
  std::string password;
  {
    // The inner scope restores the echo before the line break below is written, and also when
    // ReadLine raises.
    TNoEcho quiet;
    password = ReadLine();
  }
  std::fprintf(stderr, "\n");
  return password;
}

}  // namespace

std::string ReadPassword(const std::string& prompt, bool confirm) {
  if (!::isatty(STDIN_FILENO)) return ReadLine();
  std::string password = Typed(prompt);
  if (confirm && Typed("Type it again: ") != password)
    throw ECommandError("The two passwords differ; nothing was changed");
  return password;
}

}  // namespace ssexe
