#pragma once
// SourceSafe's automation interface: the database object, items (projects and files), check-outs
// and versions, the flag words the calls take, and the newer interfaces that a client asks for by
// identifier. Strings are UTF-8; local paths are Windows paths; dates are TDateTime values (days
// since 1899-12-30, local time). Every call may raise EOleException with SourceSafe's message,
// result code and help context (OleErrors.h). Collections count from 1.

#include <string>

#include "ssapi/OleErrors.h"
#include "ssapi/Unknown.h"

namespace ssapi {

using DATE = double;

// ---------------------------------------------------------------------------------------------
// Flag words, ORed together. 0 in a group means SourceSafe's default for that group.

inline constexpr int VSSFLAG_USERRONO = 1;   // leave the local copy writable
inline constexpr int VSSFLAG_USERROYES = 2;  // make it read-only
inline constexpr int VSSFLAG_TIMENOW = 4;    // local file time: now
inline constexpr int VSSFLAG_TIMEMOD = 8;    // the file's modification time at check-in
inline constexpr int VSSFLAG_TIMEUPD = 12;   // the check-in time
inline constexpr int VSSFLAG_EOLCR = 16;
inline constexpr int VSSFLAG_EOLLF = 32;
inline constexpr int VSSFLAG_EOLCRLF = 48;
inline constexpr int VSSFLAG_REPASK = 64;       // a writable local copy: ask (an error here)
inline constexpr int VSSFLAG_REPREPLACE = 128;  // replace it
inline constexpr int VSSFLAG_REPSKIP = 192;     // leave it alone
inline constexpr int VSSFLAG_REPMERGE = 256;
inline constexpr int VSSFLAG_CMPFULL = 512;     // compare contents
inline constexpr int VSSFLAG_CMPTIME = 1024;    // compare times
inline constexpr int VSSFLAG_CMPCHKSUM = 1536;  // compare checksums
inline constexpr int VSSFLAG_CMPFAIL = 2048;
inline constexpr int VSSFLAG_RECURSNO = 4096;   // no recursion (version lists, shares)
inline constexpr int VSSFLAG_RECURSYES = 8192;  // recursive (project shares)
inline constexpr int VSSFLAG_FORCEDIRNO = 16384;
inline constexpr int VSSFLAG_FORCEDIRYES = 32768;
inline constexpr int VSSFLAG_KEEPNO = 65536;         // after check-in or add: not checked out
inline constexpr int VSSFLAG_KEEPYES = 131072;       // keep it checked out
inline constexpr int VSSFLAG_DELNO = 262144;         // undo check-out: leave the local copy
inline constexpr int VSSFLAG_DELYES = 524288;        // delete it
inline constexpr int VSSFLAG_DELNOREPLACE = 786432;  // replace it (the default)
inline constexpr int VSSFLAG_BINTEST = 1048576;      // add: detect binary files
inline constexpr int VSSFLAG_BINBINARY = 2097152;
inline constexpr int VSSFLAG_BINTEXT = 3145728;
inline constexpr int VSSFLAG_DELTAYES = 4194304;
inline constexpr int VSSFLAG_DELTANO = 8388608;
inline constexpr int VSSFLAG_UPDASK = 16777216;
inline constexpr int VSSFLAG_UPDUPDATE = 33554432;  // unchanged file: check it in anyway
inline constexpr int VSSFLAG_UPDUNCH = 50331648;    // unchanged file: undo the check-out
inline constexpr int VSSFLAG_GETYES = 67108864;
inline constexpr int VSSFLAG_GETNO = 134217728;            // check out without a local copy
inline constexpr int VSSFLAG_CHKEXCLUSIVEYES = 268435456;  // exclusive check-out
inline constexpr int VSSFLAG_CHKEXCLUSIVENO = 536870912;   // allow multiple check-outs
inline constexpr int VSSFLAG_HISTIGNOREFILES = 1073741824;

// Masks of the groups above.
inline constexpr int VSSFLAG_USERRO_MASK = 3;
inline constexpr int VSSFLAG_TIME_MASK = 12;
inline constexpr int VSSFLAG_REP_MASK = 448;
inline constexpr int VSSFLAG_CMP_MASK = 3584;
inline constexpr int VSSFLAG_RECURS_MASK = 12288;
inline constexpr int VSSFLAG_KEEP_MASK = 196608;
inline constexpr int VSSFLAG_DEL_MASK = 786432;
inline constexpr int VSSFLAG_BIN_MASK = 3145728;
inline constexpr int VSSFLAG_UPD_MASK = 50331648;
inline constexpr int VSSFLAG_GET_MASK = 201326592;
inline constexpr int VSSFLAG_CHKEXCLUSIVE_MASK = 805306368;

// Item.Type
inline constexpr int VSSITEM_PROJECT = 0;
inline constexpr int VSSITEM_FILE = 1;

// Item.IsCheckedOut
inline constexpr int VSSFILE_NOTCHECKEDOUT = 0;
inline constexpr int VSSFILE_CHECKEDOUT = 1;     // by another user
inline constexpr int VSSFILE_CHECKEDOUT_ME = 2;  // by the logged-in user

// ---------------------------------------------------------------------------------------------

class IVSSItem;
class IVSSItems;
class IVSSCheckout;
class IVSSCheckouts;
class IVSSVersion;
class IVSSVersions;

class IVSSItems : public IUnknown {
 public:
  static constexpr TGUID IID{
      0x34BA6EF2, 0x7657, 0x446F, {0x87, 0xE7, 0x11, 0xC6, 0xCD, 0x2A, 0xA1, 0x60}};
  virtual int Count() = 0;
  virtual ComPtr<IVSSItem> Item(int index) = 0;  // 1..Count
};

class IVSSCheckout : public IUnknown {
 public:
  static constexpr TGUID IID{
      0x913DDB7E, 0xF8B1, 0x467A, {0x9D, 0x07, 0x3C, 0xDE, 0xD0, 0xA3, 0xED, 0x21}};
  virtual std::string Username() = 0;
  virtual DATE Date() = 0;
  virtual std::string LocalSpec() = 0;
  virtual std::string Machine() = 0;
  virtual std::string Project() = 0;  // the project the file was checked out in
  virtual std::string Comment() = 0;
  virtual int VersionNumber() = 0;
};

class IVSSCheckouts : public IUnknown {
 public:
  static constexpr TGUID IID{
      0x878F0880, 0xA88D, 0x43CB, {0xA6, 0x56, 0xC9, 0x47, 0xA6, 0xAD, 0x6E, 0xAA}};
  virtual int Count() = 0;
  virtual ComPtr<IVSSCheckout> Item(int index) = 0;  // 1..Count
};

class IVSSVersion : public IUnknown {
 public:
  static constexpr TGUID IID{
      0x69A98037, 0x6519, 0x4C21, {0x80, 0x92, 0x6E, 0x80, 0x0C, 0xE8, 0xDB, 0xEE}};
  virtual std::string Username() = 0;
  virtual int VersionNumber() = 0;
  virtual std::string Action() = 0;
  virtual DATE Date() = 0;
  virtual std::string Comment() = 0;
  virtual std::string Label() = 0;
  // The item as it was at this version: the file itself, or for a label given to a project
  // above the file, that project.
  virtual ComPtr<IVSSItem> VSSItem() = 0;
};

// The newer version interface.
class IVSSVersion2 : public IVSSVersion {
 public:
  static constexpr TGUID IID{
      0x78EAD106, 0xC1A8, 0x450B, {0x96, 0x94, 0xA9, 0x77, 0x32, 0x40, 0x5B, 0x1E}};
  virtual std::string LabelComment() = 0;
};

class IVSSVersions : public IUnknown {
 public:
  static constexpr TGUID IID{
      0xE2871B21, 0x7B3F, 0x4FB3, {0xB6, 0x83, 0x06, 0xA0, 0xCB, 0x4F, 0xE0, 0x6C}};
  virtual int Count() = 0;
  virtual ComPtr<IVSSVersion> Item(int index) = 0;  // 1..Count, newest first
};

class IVSSItem : public IUnknown {
 public:
  static constexpr TGUID IID{
      0xF933F85C, 0xFBB1, 0x4B38, {0xB3, 0x2A, 0x17, 0xE0, 0xE1, 0x2F, 0x85, 0x18}};

  virtual std::string Spec() = 0;  // "$/Proj/Unit1.pas"
  virtual std::string Name() = 0;
  virtual ComPtr<IVSSItem> Parent() = 0;  // empty for the root project
  virtual int Type() = 0;                 // VSSITEM_PROJECT or VSSITEM_FILE
  virtual bool Binary() = 0;
  virtual void SetBinary(bool binary) = 0;
  virtual bool Deleted() = 0;
  virtual void SetDeleted(bool deleted) = 0;
  // A project's working folder (the user's own, "" when none); a file's is its project's folder
  // and its name. Setting it on a project sets the working folder.
  virtual std::string LocalSpec() = 0;
  virtual void SetLocalSpec(const std::string& local) = 0;
  virtual int VersionNumber() = 0;
  virtual int IsCheckedOut() = 0;  // VSSFILE_*
  virtual ComPtr<IVSSCheckouts> Checkouts() = 0;
  // Compares with the local file (VSSFLAG_CMP* in flags; 0 compares contents).
  virtual bool IsDifferent(const std::string& local, int flags) = 0;
  bool IsDifferent(const std::string& local) { return IsDifferent(local, 0); }

  // Writes the content into local (the working folder's path when empty; the path used comes
  // back in local).
  virtual void Get(std::string& local, int flags) = 0;
  virtual void Checkout(const std::string& comment, const std::string& local, int flags) = 0;
  virtual void Checkin(const std::string& comment, const std::string& local, int flags) = 0;
  virtual void UndoCheckout(const std::string& local, int flags) = 0;

  // Projects: children, new files and sub-projects, shares.
  virtual ComPtr<IVSSItems> Items(bool includeDeleted) = 0;
  virtual ComPtr<IVSSItem> Add(const std::string& local, const std::string& comment, int flags) = 0;
  virtual ComPtr<IVSSItem> NewSubproject(const std::string& name, const std::string& comment) = 0;
  // Shares item into this project (VSSFLAG_RECURSYES for a project with its sub-projects). An
  // item taken from Version(n) pins the share at that version; sharing a file into its own
  // project pins it (an item from Version) or unpins it (the item itself).
  virtual void Share(const ComPtr<IVSSItem>& item, const std::string& comment, int flags) = 0;

  virtual void Destroy() = 0;
  virtual void Label(const std::string& label, const std::string& comment) = 0;
  // Newest first; VSSFLAG_RECURSNO leaves out the versions of a project's contents.
  virtual ComPtr<IVSSVersions> Versions(int flags) = 0;
  // The item as it was at that version.
  virtual ComPtr<IVSSItem> Version(int number) = 0;
  virtual ComPtr<IVSSItem> VersionByLabel(const std::string& label) = 0;
};

// The newer item interface.
class IVSSItem2 : public IVSSItem {
 public:
  static constexpr TGUID IID{
      0x2A0DE0E7, 0x2E9F, 0x11D0, {0x92, 0x36, 0x00, 0xAA, 0x00, 0xA1, 0xEB, 0x95}};
  // Every link of a shared file (this one included); more than one means shared.
  virtual ComPtr<IVSSItems> Links() = 0;
  // Gives this link a file of its own, unpinned, and returns it.
  virtual ComPtr<IVSSItem> Branch(const std::string& comment, int flags) = 0;
};

class IVSSDatabase : public IUnknown {
 public:
  static constexpr TGUID IID{
      0xC4F64774, 0x9A13, 0x4ECF, {0xB9, 0x39, 0xCD, 0xD2, 0xA8, 0x1A, 0xAA, 0x79}};
  // srcSafeIni: the Windows path of the database's srcsafe.ini.
  virtual void Open(const std::string& srcSafeIni, const std::string& username,
                    const std::string& password) = 0;
  virtual std::string SrcSafeIni() = 0;
  virtual std::string UserName() = 0;
  virtual std::string CurrentProject() = 0;  // "$/" after Open
  virtual void SetCurrentProject(const std::string& project) = 0;
  // The item at a SourceSafe path (with or without "$"); deleted asks for a deleted item.
  virtual ComPtr<IVSSItem> VSSItem(const std::string& spec, bool deleted) = 0;
};

// The newer database interface.
class IVSSDatabase2 : public IVSSDatabase {
 public:
  static constexpr TGUID IID{
      0x2A0DE0E2, 0x2E9F, 0x11D0, {0x92, 0x36, 0x00, 0xAA, 0x00, 0xA1, 0xEB, 0x95}};
  virtual void Close() = 0;
  // The Admin user only.
  virtual void AddUser(const std::string& name, const std::string& password) = 0;
};

// The class of the database object, registered under the ProgID "SourceSafe".
inline constexpr TGUID CLSID_VSSDatabase{
    0xE5AB699C, 0xD838, 0x4166, {0x8F, 0xAD, 0x40, 0x52, 0x53, 0xBE, 0x1A, 0x56}};
inline constexpr const char* kVSSDatabaseProgID = "SourceSafe";

}  // namespace ssapi
