#pragma once
// Shared by the operation and builder tests: the association fixture (SourceSafe, a database, the
// project C:\Work\App tied to $/App, the host IDE's model) and a test operation whose step succeeds
// or fails per file, as a real operation's would.

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "addin/operations/TQRVExecuteAndReload.h"
#include "addin/settings/TFlags.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/tests/AssociationTestSupport.h"
#include "rtl/Exception.h"

namespace qrv::testing {

class TTestOperation : public TQRVExecuteAndReload {
 public:
  // Entries whose step raises the class library's exception with this message.
  std::map<int, std::string> failures;
  // The entry whose step raises an exception from outside the class library.
  int foreignAt = -1;
  // Runs inside each step, before it succeeds or fails (a press on the log's "Cancel", say).
  std::function<void(int index)> during;
  // Only items in SourceSafe, when set (the builders' filter).
  bool onlyInSourceSafe = false;

  std::vector<int> done;
  std::vector<int> flagValues;
  std::vector<std::string> comments;
  int beforeExecuteCalls = 0;

  void BeforeExecute() override { ++beforeExecuteCalls; }
  void ExecuteItem(int index, const std::string& comment, TFlags& flags) override {
    done.push_back(index);
    flagValues.push_back(flags.GetValue());
    comments.push_back(comment);
    if (during) during(index);
    if (index == foreignAt) throw std::runtime_error("out of memory");
    if (auto failure = failures.find(index); failure != failures.end())
      throw rtl::Exception(failure->second);
    AddToReload(index);
  }
  bool CanExecute(TQRVItem& item) override { return !onlyInSourceSafe || item.IsInSourceControl(); }
};

}  // namespace qrv::testing
