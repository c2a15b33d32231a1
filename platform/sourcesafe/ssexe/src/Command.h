#pragma once
// The commands of SS.EXE: each has a name, the options it accepts beyond the common ones, its help
// text and the function that runs it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "Output.h"
#include "Session.h"

namespace ssexe {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 100;
constexpr int kExitLoginFailed = 50;

// What a running command works with. The session logs in at its first use, so commands that need
// no database (Diff of two local files, MkSS, Help) never ask for one.
class TCommandContext {
 public:
  TCommandContext(const TCommandLine& line, const TOptions& options, TOutput& out)
      : line_(line), options_(options), out_(out) {}

  const std::vector<std::string>& Arguments() const { return line_.Arguments(); }
  const TOptions& Options() const { return options_; }
  TOutput& Out() { return out_; }
  TSession& Session();
  sourcesafe::TDatabase& Database() { return Session().Database(); }

  // Raises ECommandError with the command's synopsis unless the count of arguments is in range.
  void ExpectArguments(std::size_t least, std::size_t most) const;

  // The -C comment, empty without one.
  std::string Comment() const;
  // The version that -V<n> or -VL<label> names for the file; 0 without either (the latest).
  int Version(const sourcesafe::TItemInfo& file);
  // The -V<n> number alone; 0 without it.
  int VersionNumber() const;

 private:
  const TCommandLine& line_;
  const TOptions& options_;
  TOutput& out_;
  std::unique_ptr<TSession> session_;
};

// Makes a command over several items one change: the database takes all of them or none, the
// local files are written once it has, and what the command printed about a change that did not
// happen is taken back. A Read one gives every item the same snapshot.
class TAllOrNothing {
 public:
  explicit TAllOrNothing(TCommandContext& context,
                         sourcesafe::TBatch::TKind kind = sourcesafe::TBatch::Change);
  ~TAllOrNothing();
  TAllOrNothing(const TAllOrNothing&) = delete;
  TAllOrNothing& operator=(const TAllOrNothing&) = delete;
  void Commit();

 private:
  TOutput& out_;
  std::size_t printed_;
  sourcesafe::TBatch batch_;
  bool committed_ = false;
};

struct TCommand {
  std::string_view name;
  std::vector<TOptionSpec> options;
  // The first line is the synopsis, the second the one-line summary that "Help" lists.
  std::string_view help;
  void (*run)(TCommandContext& context);
};

// The items the command's arguments name, all looked up before a command changes anything, so
// that a misspelt name fails the command as a whole.
std::vector<sourcesafe::TItemInfo> LookupAll(TCommandContext& context, bool deleted = false);
std::vector<sourcesafe::TItemInfo> LookupFiles(TCommandContext& context);

// The version of a file that carries a label, its own or one of a project above it (then the
// file's newest version older than the label); 0 when there is none.
int LabeledVersion(sourcesafe::TDatabase& database, const sourcesafe::TItemInfo& file,
                   const std::string& label);

// "yyyy-mm-dd hh:nn".
std::string FormatDate(sourcesafe::TDateTime date);
// The text padded with blanks to the width, and at least one blank after it, for columns.
std::string Padded(std::string text, std::size_t width);

// The command groups, each defined beside its commands.
std::vector<TCommand> DiffCommands();
std::vector<TCommand> FileCommands();
std::vector<TCommand> ProjectCommands();
std::vector<TCommand> HistoryCommands();
std::vector<TCommand> ShareCommands();
std::vector<TCommand> AdminCommands();

// Every command, sorted by name.
const std::vector<TCommand>& Commands();
// The first line of a command's help: "SS Get <item>... [-R] ...".
std::string Synopsis(const TCommand& command);
const TCommand* FindCommand(std::string_view name);

// Runs SS.EXE with its arguments (without the program) and returns the exit code.
int RunSS(const std::vector<std::string>& args);

}  // namespace ssexe
