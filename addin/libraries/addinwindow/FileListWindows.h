// What the file list dialogs' windows share: the demo's sample project opened as the add-in opens
// it, files of it checked out for the picture and given back afterwards.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "addin/operations/TQRVExecute.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "rtl/Exception.h"
#include "win/Files.h"

namespace qrv::addinwindow {

inline constexpr const char* kSampleProject = "C:\\Work\\Sample\\Sample.dpr";
inline constexpr const char* kSampleFolder = "C:\\Work\\Sample\\";

// The sample project with its association and database; the named files are checked out to the
// demo user while it lives and their check-outs undone (the local copies replaced) when it goes.
class TSampleCheckOuts {
 public:
  explicit TSampleCheckOuts(const std::vector<std::string>& names)
      : project(QRVFactory()->CreateProject(kSampleProject)) {
    if (!project->HasVSSProject()) throw rtl::Exception("The sample project is not in SourceSafe");
    for (const std::string& name : names) {
      auto item = QRVFactory()->CreateItemFromFile(kSampleFolder + name, project.get());
      item->GetVSSItem()->Checkout("", item->GetLocalSpec(), 0);
      checkedOut_.push_back(std::move(item));
    }
  }
  ~TSampleCheckOuts() {
    for (auto& item : checkedOut_) {
      try {
        item->GetVSSItem()->UndoCheckout(item->GetLocalSpec(), 786432);
      } catch (const rtl::Exception&) {
        // The picture is taken; a check-out left behind shows in the next run's state only.
      }
    }
  }
  // Appends a line to a checked-out file, so that it differs from SourceSafe.
  static void Change(const std::string& name, const std::string& line) {
    const std::string path = kSampleFolder + name;
    win::WriteFileText(path, win::ReadFileText(path).value_or("") + line + "\r\n");
  }
  // Every file of the sample project's folder in SourceSafe that the operation accepts.
  std::unique_ptr<TQRVItems> ListFor(TQRVExecute& operation,
                                     const std::vector<std::string>& names) {
    auto list = QRVFactory()->CreateItems();
    for (const std::string& name : names) {
      auto item = QRVFactory()->CreateItemFromFile(kSampleFolder + name, project.get());
      if (operation.CanExecute(*item)) list->Add(std::move(item));
    }
    return list;
  }

  std::unique_ptr<TQRVProject> project;

 private:
  std::vector<std::unique_ptr<TQRVItem>> checkedOut_;
};

inline const std::vector<std::string> kSampleFiles = {"Sample.dpr",    "Main.pas",      "Main.dfm",
                                                      "Customers.pas", "Customers.dfm", "About.pas",
                                                      "About.dfm",     "Utils.pas"};

}  // namespace qrv::addinwindow
