#pragma once
// The user's options (key Options under the add-in's root): synchronization on open and close,
// viewers, menu shortcuts, the SourceSafe flag defaults, hints, editor integration, update checks,
// comment dialogs, warnings, the pinned-file test, the error handler and the never-check-in masks.
// Each value is one row of the table in TRegOptions.cpp (name, type, default), which its
// accessors read.

#include <memory>
#include <string>

#include "addin/settings/TFlags.h"
#include "addin/settings/TReg.h"
#include "rtl/DateTime.h"
#include "rtl/StringList.h"
#include "vcl/ShortCuts.h"

namespace qrv {

class TRegOptions : public TReg {
  RTL_DECLARE_CLASS(TRegOptions)
 public:
  // The four menu commands with a configurable shortcut, in the order of "ShortCut0".."ShortCut3".
  static constexpr int ShortCutCount = 4;

  virtual bool GetSyncOnOpen();
  virtual void SetSyncOnOpen(bool value);
  virtual bool GetSyncOnClose();  // stored as "SynOnClose"
  virtual void SetSyncOnClose(bool value);
  virtual std::string GetAsciiViewer();
  virtual void SetAsciiViewer(const std::string& value);
  // Empty: the internal difference window.
  virtual std::string GetDifferenceViewer();
  virtual void SetDifferenceViewer(const std::string& value);
  // 0 Get Latest Version, 1 Check In, 2 Check Out, 3 Undo Check Out.
  virtual vcl::TShortCut GetShortCut(int index);
  virtual void SetShortCut(int index, vcl::TShortCut code);
  virtual int GetUseReadOnly();
  virtual void SetUseReadOnly(int value);
  virtual int GetUnchangedFiles();
  virtual void SetUnchangedFiles(int value);
  virtual int GetCompareFiles();
  virtual void SetCompareFiles(int value);
  virtual int GetReplaceFiles();
  virtual void SetReplaceFiles(int value);
  virtual int GetSetTimeFiles();
  virtual void SetSetTimeFiles(int value);
  virtual bool GetShowHints();
  virtual void SetShowHints(bool value);
  virtual bool GetUseEI();
  virtual void SetUseEI(bool value);
  // True when update checks are on and at least "CheckEvery" whole days have passed since the
  // last one.
  virtual bool IsUpdateCheckDue();
  virtual int GetCheckEvery();
  virtual void SetCheckEvery(int days);
  virtual bool GetPopupComment();
  virtual void SetPopupComment(bool value);
  virtual bool GetAutoCheckComment();
  virtual void SetAutoCheckComment(bool value);
  virtual bool GetShowDisableMessage();
  virtual void SetShowDisableMessage(bool value);
  virtual bool GetWarningOnFormChange();
  virtual void SetWarningOnFormChange(bool value);
  virtual bool GetWarningOnFormMove();
  virtual void SetWarningOnFormMove(bool value);
  virtual bool GetCheckPinned();
  virtual void SetCheckPinned(bool value);
  virtual bool GetEnableTrapper();
  virtual void SetEnableTrapper(bool value);
  // File masks that are never checked in or added.
  virtual void ReadDontCheckIn(rtl::TStrings& list);
  virtual void WriteDontCheckIn(const rtl::TStrings& list);
  // A new flag set (the caller's) with the five flag settings in their slots, the rest 0.
  virtual std::unique_ptr<TFlags> GetFlags();
  virtual void SetFlags(const TFlags& flags);
  // Stores the whole-day part of the date as the day of the last update check.
  virtual void SetLastCheck(rtl::TDateTime date);
};

}  // namespace qrv
