#pragma once
// The add-in's notifier with the IDE's tool services: tracks opened projects (synchronizing them
// when the options ask for it), watches every opened file that has a form, and offers to remove a
// file from SourceSafe when it leaves the project.
#include <memory>
#include <string>

#include "ota/ToolIntf.h"

namespace qrv {

class TQRVActiveProjects;
class TQRVActiveFiles;
class TQRVFilesCommands;
class TRegOptions;

class TQRVNotifier : public ota::TIAddInNotifier {
 public:
  // The trackers are not owned.
  TQRVNotifier(TQRVActiveProjects* activeProjects, TQRVActiveFiles* activeFiles);
  ~TQRVNotifier() override;

  void FileNotification(ota::TFileNotification notifyCode, const std::string& fileName,
                        bool& cancel) override;
  void EventNotification(ota::TEventNotification, bool& cancel) override { cancel = false; }

 private:
  void FileOpened(const std::string& fileName);
  void ProjectOpened(const std::string& fileName);
  void ProjectClosing();
  void RemovedFromProject(const std::string& fileName);

  TQRVActiveProjects* activeProjects_;
  TQRVActiveFiles* activeFiles_;
  std::unique_ptr<TRegOptions> options_;
  std::unique_ptr<TQRVFilesCommands> filesCommands_;
};

}  // namespace qrv
