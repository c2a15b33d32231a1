#pragma once
// An operation: one source-control action applied to every entry of a file list. Execute runs the
// whole list with the log window: one line per file (" - OK", or " - " and the message of the
// class library's exception that the file's step raised), a cancel between two files, and at the
// end, after errors or a cancel, the log shown modally. The file list dialogs instead call
// BeforeExecute and then ExecuteItem for each chosen entry themselves, without a log.
//
// An operation lives for one command and goes through TExecutePtr, whose deleter calls
// BeforeDestruction while the object is whole: operations that change files on disk reload them
// in the IDE there, after the command's dialogs and log have closed.

#include <memory>
#include <string>

#include "addin/forms/TQRVForm.h"
#include "rtl/ClassInfo.h"

namespace qrv {

class TFlags;
class TFrmExecuteLog;
class TQRVItem;
class TQRVItems;
class TQRVExecute;

struct TExecuteDeleter {
  void operator()(TQRVExecute* operation) const;
};
template <class T>
using TExecutePtr = std::unique_ptr<T, TExecuteDeleter>;

class TQRVExecute : public rtl::TObject {
  RTL_DECLARE_CLASS(TQRVExecute)
 public:
  // Binds the file list (not owned); may be called again with another list.
  virtual void SetItems(TQRVItems* items);
  // The operation's own flag set, read from the settings when the operation was made; the dialogs'
  // advanced options edit it in place.
  virtual TFlags* GetFlags();
  // Runs once before the first file; empty here.
  virtual void BeforeExecute() {}
  // The whole list with the log window; without flags, GetFlags().
  virtual void Execute(const std::string& comment, TFlags* flags = nullptr);
  // The action for entry index; a failure raises an exception whose message is the log line.
  virtual void ExecuteItem(int index, const std::string& comment, TFlags& flags) = 0;
  // Whether the action applies to the item (the file list builders' filter).
  virtual bool CanExecute(TQRVItem& item) = 0;

  // The log window's cancel request: asks the user; the answer (Yes) is the canceled mark.
  bool AskCancel();
  bool Canceled() const { return canceled_; }
  TQRVItems* GetItems() const { return items_; }
  // The log window once Execute has made it.
  TFrmExecuteLog* GetLog() const { return log_.get(); }

 protected:
  TQRVExecute();
  ~TQRVExecute() override;
  TQRVExecute(const TQRVExecute&) = delete;
  TQRVExecute& operator=(const TQRVExecute&) = delete;
  // Runs before the destructor, with the object whole; empty here.
  virtual void BeforeDestruction() {}

 private:
  friend struct TExecuteDeleter;
  TQRVItems* items_ = nullptr;
  TFormPtr<TFrmExecuteLog> log_;
  std::unique_ptr<TFlags> flags_;
  bool canceled_ = false;
};

}  // namespace qrv
