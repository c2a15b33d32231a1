/*
 * Produces the demo's history by playing it through the engine, with each user acting in a session
 * of their own. BuildDemoDatabase makes the accounts and the database, adds the users as Admin,
 * then opens one TDesk per user. The desks work on the same database but have separate homes and
 * machine names, so each step is done as the user whose desk it is. The order of the steps is the
 * history: moving one changes what the label and the fetched files contain.
 */
#include "DemoDatabase.h"

#include <algorithm>

#include "Databases.h"
#include "Passwords.h"
#include "SampleProject.h"
#include "rtl/IniFile.h"
#include "rtl/Strings.h"
#include "win/Drives.h"
#include "win/Files.h"
#include "win/System.h"
#include "winenv/Locations.h"

namespace winenv {

namespace {

using sourcesafe::TDatabase;
using sourcesafe::TItemId;

constexpr const char* kReleaseLabel = "Release 1.0";

// One user's session with a working folder per project, as a developer at a desk.
class TDesk {
 public:
  // The desk owns the session, so references from Database() are good only while the desk lives.
  TDesk(std::unique_ptr<TDatabase> database, std::string home)
      : database_(std::move(database)), home_(std::move(home)) {}

  TDatabase& Database() { return *database_; }

  // Sets the project's working folder to <home>\<project name> and gives that folder.
  std::string WorkIn(const std::string& projectSpec) {
    // The folder takes the project's own name: "$/Sample" with the home "C:\Work" gives
    // "C:\Work\Sample". For the demo user this has to agree with kDemoWorkFolder, where the
    // settings file is written.
    const sourcesafe::TItemInfo project = database_->Lookup(projectSpec);
    const std::string folder = JoinPath(home_, project.name);
    if (!win::ForceDirectories(folder)) win::RaiseLastOSError();
    database_->SetWorkingFolder(project.id, folder);
    return folder;
  }

  // Writes the files into the project's working folder and adds them to the project.
  void AddFiles(const std::string& projectSpec, const std::vector<sample::TSampleFile>& files,
                const std::string& comment) {
    const std::string folder = WorkIn(projectSpec);
    const TItemId project = database_->Lookup(projectSpec).id;
    for (const sample::TSampleFile& file : files) {
      const std::string local = JoinPath(folder, file.name);
      // The file must exist locally first, because AddFile is given its path.
      if (!win::WriteFileText(local, file.content)) win::RaiseLastOSError();
      sourcesafe::TAddOptions add;
      add.comment = comment;
      database_->AddFile(project, local, add);
    }
  }

  // Checks the files out, gives them their new content and checks them in with one comment.
  void Change(const std::vector<std::pair<std::string, std::string>>& specsAndContent,
              const std::string& comment) {
    // All files are checked out and written before the first is checked in, so a failed write
    // leaves none of the change checked in. No folder is passed to Checkout, so a desk calls
    // WorkIn or AddFiles for the project beforehand.
    for (const auto& [spec, content] : specsAndContent) {
      const TItemId id = database_->Lookup(spec).id;
      sourcesafe::TCheckoutOptions checkout;
      checkout.comment = comment;
      const std::string local = database_->Checkout(id, "", checkout);
      if (!win::WriteFileText(local, content)) win::RaiseLastOSError();
    }
    for (const auto& [spec, content] : specsAndContent) {
      sourcesafe::TCheckinOptions checkin;
      checkin.comment = comment;
      database_->Checkin(database_->Lookup(spec).id, "", checkin);
    }
  }

  void CheckOut(const std::string& spec, const std::string& comment) {
    sourcesafe::TCheckoutOptions checkout;
    checkout.comment = comment;
    database_->Checkout(database_->Lookup(spec).id, "", checkout);
  }

  // Gets the latest version of every file of the project into its working folder.
  void GetProject(const std::string& projectSpec) {
    const TItemId project = database_->Lookup(projectSpec).id;
    // Only files directly in the project are fetched; subprojects are passed over.
    for (const sourcesafe::TItemInfo& item : database_->Children(project))
      if (item.type == sourcesafe::TItemType::File) database_->Get(item.id, "", {});
  }

 private:
  std::unique_ptr<TDatabase> database_;
  std::string home_;
};

// "Priya" gives "PRIYA-PC", so a colleague's check-outs carry another machine name than the demo
// user's, who gets the real computer name.
std::string MachineOf(const std::string& user) { return rtl::UpperCase(user) + "-PC"; }

}  // namespace

// Three candidates are enough to leave two after one is dropped: "marek" gives Priya and Tomas,
// "Ann" gives Priya and Marek. BuildDemoDatabase takes the first two entries without checking the
// size.
std::vector<std::string> DemoColleagues(const std::string& demoUser) {
  std::vector<std::string> colleagues;
  for (const char* name : {"Priya", "Marek", "Tomas"})
    if (colleagues.size() < 2 && !rtl::SameText(name, demoUser)) colleagues.emplace_back(name);
  return colleagues;
}

std::vector<TAccount> BuildDemoDatabase(const std::string& demoUser,
                                        const TLayoutOptions& options) {
  const std::string folder = kDemoDatabaseFolder;
  const std::vector<std::string> colleagues = DemoColleagues(demoUser);
  const std::string& lead = colleagues[0];      // made the project, labels the release
  const std::string& reporter = colleagues[1];  // owns the reports, has a file checked out

  std::vector<TAccount> accounts{{kDemoDatabaseName, sourcesafe::kAdminUser, NewPassword()}};
  for (const std::string& user : {demoUser, lead, reporter})
    accounts.push_back({kDemoDatabaseName, user, NewPassword()});
  // Matches the name exactly and relies on finding it, so it may be asked only for users entered
  // in accounts above.
  const auto passwordOf = [&](const std::string& user) {
    return std::find_if(accounts.begin(), accounts.end(),
                        [&](const TAccount& a) { return a.user == user; })
        ->password;
  };

  CreateDatabase(folder, passwordOf(sourcesafe::kAdminUser), options);
  {
    // The block ends the Admin session before the users open theirs. They must be added first, as
    // opening a desk logs in with the user's password.
    auto admin = OpenDatabase(folder, sourcesafe::kAdminUser, passwordOf(sourcesafe::kAdminUser),
                              win::GetComputerName());
    for (const std::string& user : {demoUser, lead, reporter})
      admin->AddUser(user, passwordOf(user));
  }
  const auto deskOf = [&](const std::string& user, const std::string& home,
                          const std::string& machine) {
    return TDesk(OpenDatabase(folder, user, passwordOf(user), machine), home);
  };
  const std::string colleaguesHome = kColleaguesFolder;
  TDesk leadDesk = deskOf(lead, JoinPath(colleaguesHome, lead), MachineOf(lead));
  TDesk reporterDesk = deskOf(reporter, JoinPath(colleaguesHome, reporter), MachineOf(reporter));
  TDesk demoDesk = deskOf(demoUser, "C:\\Work", win::GetComputerName());

  const std::string sample = kDemoProject;
  const std::string reports = kDemoSecondProject;
  // Taken from the lead's session but used by the reporter as well, since both are open on the
  // same database.
  const TItemId root = leadDesk.Database().Root().id;
  leadDesk.Database().NewProject(root, "Sample", "The sample address book");
  leadDesk.AddFiles(sample, sample::SampleProjectFiles(),
                    "First version of the sample address book");

  reporterDesk.Database().NewProject(root, "Reports", "Printed reports of the address book");
  reporterDesk.AddFiles(reports, sample::ReportsProjectFiles(), "Report program");
  {
    TDatabase& db = reporterDesk.Database();
    // Utils.pas has to be in Sample by now, and this step must come before the reporter's change,
    // which names the file in Reports.
    db.Share(db.Lookup(sample + "/Utils.pas").id, db.Lookup(reports).id, 0, false,
             "The reports use the sample's date helpers");
  }

  // This desk added no files to Sample, so its working folder has not been set yet.
  demoDesk.WorkIn(sample);
  demoDesk.Change({{sample + "/Main.pas", sample::MainUnitWithCustomerButton()},
                   {sample + "/Main.dfm", sample::MainFormWithCustomerButton()}},
                  "Main form: a button that opens the customer list");
  leadDesk.Change({{sample + "/Customers.pas", sample::CustomersUnitWithSearch()},
                   {sample + "/Customers.dfm", sample::CustomersFormWithSearch()}},
                  "Customer list: search by name");
  {
    TDatabase& db = leadDesk.Database();
    // Placed after the customer button and the search but before the ISO dates, so the release
    // holds the first two changes and not the third.
    db.Label(db.Lookup(sample).id, 0, kReleaseLabel, "First build for the test team");
  }
  reporterDesk.WorkIn(sample);
  reporterDesk.Change({{reports + "/Utils.pas", sample::UtilsUnitWithIsoDates()}},
                      "FormatDate gives ISO dates, which the reports sort by");
  // No check-in follows, which leaves About.pas checked out by a colleague in the finished demo.
  reporterDesk.CheckOut(sample + "/About.pas", "Version text for release 1.1");

  // Comes after the last check-in, so the demo user also receives the colleagues' changes.
  demoDesk.GetProject(sample);

  // The tie between the IDE project and its SourceSafe project, as the add-in writes it.
  rtl::TIniFile settings(win::ToHostPath(JoinPath(kDemoWorkFolder, "vss.qrv")));
  // The section is the IDE project's file name; the values are "$/Sample" and
  // "C:\VSS\Demo\srcsafe.ini".
  settings.WriteString("Sample.dpr", "SCPATH", sample);
  settings.WriteString("Sample.dpr", "SCDB", JoinPath(folder, kSrcSafeIniName));

  // Listed last, so a build that raised on the way does not show up in SourceSafe's list. It is
  // not made the current database here.
  ListDatabase(kDemoDatabaseName, folder);
  return accounts;
}

}  // namespace winenv
