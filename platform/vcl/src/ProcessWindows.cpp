/*
 * Shares top-level windows between processes through a folder of text files and a local socket per
 * process. On the owner's side a single TPublisher writes the entry in Refresh and carries out
 * requests in Perform. On the other side ForeignWindows reads the entries and gives each window a
 * local handle, which Lookup later turns back into process and window id, reading the entry again.
 * Foreign handles therefore exist only for windows ForeignWindows has listed. Refresh and
 * ReadEntry must agree on the file format.
 */
#include "ProcessWindows.h"

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>

#include "WindowTable.h"
#include "vcl/Forms.h"
#include "win/Environment.h"
#include "win/Process.h"

namespace fs = std::filesystem;

namespace vcl::detail {

namespace {

// Applies to each wait separately: connecting, writing and each wait for more of the answer may
// take 3 seconds, and the caller is blocked meanwhile.
constexpr int kAnswerTimeoutMs = 3000;

fs::path TableFolder() { return win::EnvironmentPrefix() / "windows"; }

fs::path EntryFile(long pid) { return TableFolder() / (std::to_string(pid) + ".txt"); }

long OwnPid() { return static_cast<long>(win::GetCurrentProcessId()); }

// The start time of a live process (clock ticks after boot, from /proc); "" when the process is
// gone or has ended and waits for its parent.
std::string StartTime(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(in, stat);
  const std::size_t name = stat.rfind(')');  // the program name may hold blanks and parentheses
  // A missing file leaves stat empty, so a process that is gone ends here.
  if (name == std::string::npos) return {};
  std::istringstream fields(stat.substr(name + 1));
  std::vector<std::string> field;
  for (std::string word; fields >> word;) field.push_back(word);
  // field[0] is the state (the third field of the line), field[19] the start time (the 22nd).
  if (field.size() < 20 || field[0] == "Z" || field[0] == "X") return {};
  return field[19];
}

// One window line of an entry. The id is the handle's value in the owner's process and means
// nothing as a pointer here.
struct TWindow {
  std::uintptr_t id = 0;
  char state = 'n';
  std::string title;
};

struct TEntry {
  std::string server;
  std::vector<TWindow> windows;
};

// The entry of a live process; a stale one is removed.
std::optional<TEntry> ReadEntry(long pid) {
  const fs::path file = EntryFile(pid);
  std::ifstream in(file);
  std::string start, server;
  if (!(in >> start >> server)) return std::nullopt;
  // A reused process id has another start time, and a dead process yields "", which never equals
  // the word read from the file.
  if (StartTime(pid) != start) {
    std::error_code ec;
    fs::remove(file, ec);
    return std::nullopt;
  }
  TEntry entry{server, {}};
  in.ignore(1);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    TWindow window;
    if (!(fields >> window.id >> window.state)) continue;
    // Drops just the one blank after the state, so blanks at the start of a title survive.
    fields.ignore(1);
    std::getline(fields, window.title);
    entry.windows.push_back(window);
  }
  return entry;
}

// Entries are read line by line, so a line break in a caption would split its record in two.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return text;
}

// ---- the owner's side ----------------------------------------------------------------------

class TPublisher : public QObject {
 public:
  TPublisher() {
    std::random_device random;
    server_ = "qrv-windows-" + std::to_string(OwnPid()) + "-" + std::to_string(random());
    start_ = StartTime(OwnPid());
    file_ = EntryFile(OwnPid());
    // A socket file left under this name would make listen fail.
    QLocalServer::removeServer(QString::fromStdString(server_));
    listening_ = socket_.listen(QString::fromStdString(server_));
    QObject::connect(&socket_, &QLocalServer::newConnection, this, [this] { Accept(); });
    // The exit handler can capture nothing, so it reaches the path through this static pointer.
    // The path is never deleted and so is still valid when the handler runs.
    static fs::path* ownFile = new fs::path(file_);  // lives as long as the process
    std::atexit([] {
      std::error_code ec;
      fs::remove(*ownFile, ec);
    });
  }

  // Cheap to call often: it builds the whole entry but writes only when the text differs from what
  // was last written. Without a listening socket nothing is published, as no one could send
  // requests.
  void Refresh() {
    if (!listening_) return;
    std::string text = start_ + " " + server_ + "\n";
    for (int i = 0; i < Screen()->FormCount(); ++i) {
      TCustomForm* form = Screen()->Forms(i);
      if (!form->HandleAllocated() || !form->Visible() || form->Parent() || form->ParentWindow())
        continue;
      const char state = form->WindowState() == wsMinimized   ? 'm'
                         : form->WindowState() == wsMaximized ? 'x'
                                                              : 'n';
      text += std::to_string(reinterpret_cast<std::uintptr_t>(form->Handle())) + " " + state + " " +
              OneLine(form->Caption()) + "\n";
    }
    if (text == written_) return;
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    // The name ends in ".new", so ForeignWindows passes over a half-written file; the rename then
    // replaces the entry in one step.
    const fs::path temporary = file_.string() + ".new";
    {
      std::ofstream out(temporary, std::ios::trunc);
      out << text;
      // On failure written_ keeps its old value, so the next call tries again.
      if (!out.flush()) return;
    }
    fs::rename(temporary, file_, ec);
    if (!ec) written_ = text;
  }

 private:
  void Accept() {
    // One signal may stand for several waiting connections, hence the loop. Each client deletes
    // itself on disconnecting.
    while (QLocalSocket* client = socket_.nextPendingConnection()) {
      QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
      QObject::connect(client, &QLocalSocket::readyRead, client, [this, client] {
        // An incomplete line stays buffered until more data arrives.
        while (client->canReadLine()) {
          const std::string answer = Perform(client->readLine().trimmed().toStdString());
          client->write(QByteArray::fromStdString(answer + "\n"));
          client->flush();
        }
      });
    }
  }

  // "show <id> <command>", "top <id>" or "close <id>"; "ok" when the window was there.
  std::string Perform(const std::string& request) {
    std::istringstream fields(request);
    std::string verb;
    std::uintptr_t id = 0;
    if (!(fields >> verb >> id)) return "no";
    HWND wnd = reinterpret_cast<HWND>(id);
    if (!IsWindow(wnd)) return "no";  // compares with the live handles, never dereferences
    bool done = false;
    GuardedCall(nullptr, [&] {
      if (verb == "show") {
        // Kept when the request has no command, as in "show 94".
        int command = SW_SHOWNORMAL;
        fields >> command;
        ShowWindow(wnd, command);
        // The result of ShowWindow is not used, since it tells whether the window was visible
        // before, not whether the call worked.
        done = true;
      } else if (verb == "top") {
        done = SetForegroundWindow(wnd);
      } else if (verb == "close") {
        // The message is only queued, so "ok" does not mean that the window has closed.
        done = PostMessage(wnd, WM_CLOSE, 0, 0);
      }
    });
    // Comes before the answer, so an asker who has read "ok" finds the new state in the table.
    Refresh();
    return done ? "ok" : "no";
  }

  std::string server_, start_, written_;
  fs::path file_;
  QLocalServer socket_;
  bool listening_ = false;
};

TPublisher*& Publisher() {
  static TPublisher* publisher = nullptr;
  return publisher;
}

// ---- the other processes' windows ------------------------------------------------------------

struct TForeignKey {
  long pid;
  std::uintptr_t id;
  // Two processes can use the same id, so the process id is part of the key.
  bool operator<(const TForeignKey& other) const {
    return pid != other.pid ? pid < other.pid : id < other.id;
  }
};

struct TForeignTable {
  // Handles stay valid (and unique) for the life of this process, as window handles are numbers.
  std::map<TForeignKey, std::unique_ptr<HWND__>> handles;
  std::map<HWND, TForeignKey> keys;
};

TForeignTable& Foreign() {
  static TForeignTable table;
  return table;
}

// The same process and window give the same handle on each call. The HWND__ object is a mere
// placeholder whose address serves as the number, recorded in both maps.
HWND ForeignHandle(const TForeignKey& key) {
  TForeignTable& table = Foreign();
  std::unique_ptr<HWND__>& handle = table.handles[key];
  if (!handle) {
    handle = std::make_unique<HWND__>(HWND__{nullptr, {}});
    table.keys[handle.get()] = key;
  }
  return handle.get();
}

// The entry and window of a foreign handle, read afresh.
std::optional<std::pair<TEntry, TWindow>> Lookup(HWND Wnd) {
  auto it = Foreign().keys.find(Wnd);
  if (it == Foreign().keys.end()) return std::nullopt;
  std::optional<TEntry> entry = ReadEntry(it->second.pid);
  if (!entry) return std::nullopt;
  for (const TWindow& window : entry->windows)
    if (window.id == it->second.id) return std::make_pair(*entry, window);
  return std::nullopt;
}

}  // namespace

// Creates the publisher on the first call; later calls just refresh it.
void PublishWindows() {
  if (!Publisher()) Publisher() = new TPublisher;  // lives as long as the process
  Publisher()->Refresh();
}

void RefreshPublishedWindows() {
  if (Publisher()) Publisher()->Refresh();
}

std::vector<HWND> ForeignWindows() {
  std::vector<HWND> result;
  std::error_code ec;
  // With the error code, a missing folder gives an empty list instead of an exception.
  for (const fs::directory_entry& file : fs::directory_iterator(TableFolder(), ec)) {
    if (file.path().extension() != ".txt") continue;
    char* end = nullptr;
    const std::string stem = file.path().stem().string();
    const long pid = std::strtol(stem.c_str(), &end, 10);
    // Skips names that are not a plain process number, such as "12ab", and this process's own
    // entry.
    if (*end || pid <= 0 || pid == OwnPid()) continue;
    if (std::optional<TEntry> entry = ReadEntry(pid))
      for (const TWindow& window : entry->windows)
        result.push_back(ForeignHandle({pid, window.id}));
  }
  return result;
}

// Stays true after the window has closed, as handles are not withdrawn; the functions below then
// find no entry.
bool IsForeignWindow(HWND Wnd) { return Wnd && Foreign().keys.count(Wnd) > 0; }

std::string ForeignWindowText(HWND Wnd) {
  auto found = Lookup(Wnd);
  return found ? found->second.title : std::string();
}

bool ForeignWindowIsIconic(HWND Wnd) {
  auto found = Lookup(Wnd);
  return found && found->second.state == 'm';
}

bool AskForeignWindow(HWND Wnd, const std::string& Request) {
  auto found = Lookup(Wnd);
  if (!found) return false;
  std::istringstream fields(Request);
  std::string verb, argument;
  fields >> verb >> argument;
  // Puts the owner's id between verb and argument: "show 3" for window 94 is sent as "show 94 3".
  std::string line = verb + " " + std::to_string(found->second.id);
  if (!argument.empty()) line += " " + argument;
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(found->first.server));
  if (!socket.waitForConnected(kAnswerTimeoutMs)) return false;
  socket.write(QByteArray::fromStdString(line + "\n"));
  if (!socket.waitForBytesWritten(kAnswerTimeoutMs)) return false;
  while (!socket.canReadLine())
    if (!socket.waitForReadyRead(kAnswerTimeoutMs)) return false;
  return socket.readLine().trimmed() == "ok";
}

}  // namespace vcl::detail
