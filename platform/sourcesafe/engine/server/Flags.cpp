/*
 * Takes an automation flag word apart into the engine's options. A mask cuts out one group of
 * bits, and the whole group is then compared with its named values, so one group cannot disturb
 * another. For a value that is not named, the switches return Default or leave the field as its
 * options struct initialises it. What a flag word cannot carry, such as the comment or the
 * version, is filled in afterwards by TVSSItem.
 */
#include "Flags.h"

#include "ssapi/SourceSafe.h"

namespace ssserver {

using namespace sourcesafe;
using namespace ssapi;

namespace {

TReadOnlyMode ReadOnlyOf(int flags) {
  switch (flags & VSSFLAG_USERRO_MASK) {
    case VSSFLAG_USERRONO:
      return TReadOnlyMode::Writable;
    case VSSFLAG_USERROYES:
      return TReadOnlyMode::ReadOnly;
    default:
      return TReadOnlyMode::Default;
  }
}

TFileTimeMode TimeOf(int flags) {
  switch (flags & VSSFLAG_TIME_MASK) {
    case VSSFLAG_TIMENOW:
      return TFileTimeMode::Now;
    case VSSFLAG_TIMEMOD:
      return TFileTimeMode::Modified;
    case VSSFLAG_TIMEUPD:
      return TFileTimeMode::CheckIn;
    default:
      return TFileTimeMode::Default;
  }
}

TWritableMode WritableOf(int flags) {
  switch (flags & VSSFLAG_REP_MASK) {
    case VSSFLAG_REPASK:
      return TWritableMode::Ask;
    case VSSFLAG_REPREPLACE:
      return TWritableMode::Replace;
    case VSSFLAG_REPSKIP:
      return TWritableMode::Skip;
    default:
      return TWritableMode::Default;
  }
}

// Only an explicit yes keeps the check-out. A plain bool has no room for a Default, so an unset
// group counts as no.
bool KeepOf(int flags) { return (flags & VSSFLAG_KEEP_MASK) == VSSFLAG_KEEPYES; }

}  // namespace

TGetOptions GetOptionsOf(int flags) {
  TGetOptions options;
  options.readOnly = ReadOnlyOf(flags);
  options.time = TimeOf(flags);
  options.writable = WritableOf(flags);
  return options;
}

TCheckoutOptions CheckoutOptionsOf(int flags) {
  TCheckoutOptions options;
  switch (flags & VSSFLAG_CHKEXCLUSIVE_MASK) {
    case VSSFLAG_CHKEXCLUSIVEYES:
      options.mode = TCheckoutMode::Exclusive;
      break;
    case VSSFLAG_CHKEXCLUSIVENO:
      options.mode = TCheckoutMode::Multiple;
      break;
    // The mode stays as TCheckoutOptions initialises it, so that a caller who named no mode gets
    // the engine's choice.
    default:
      break;
  }
  // Tested against no rather than yes: an unset group also fetches the local copy, the reverse of
  // how KeepOf treats its group.
  options.getLocalCopy = (flags & VSSFLAG_GET_MASK) != VSSFLAG_GETNO;
  options.time = TimeOf(flags);
  options.writable = WritableOf(flags);
  return options;
}

TCheckinOptions CheckinOptionsOf(int flags) {
  TCheckinOptions options;
  options.keepCheckedOut = KeepOf(flags);
  switch (flags & VSSFLAG_UPD_MASK) {
    case VSSFLAG_UPDUPDATE:
      options.unchanged = TUnchangedMode::CheckIn;
      break;
    case VSSFLAG_UPDUNCH:
      options.unchanged = TUnchangedMode::Undo;
      break;
    default:
      break;
  }
  options.readOnly = ReadOnlyOf(flags);
  return options;
}

TUndoLocalMode UndoLocalOf(int flags) {
  // DELNOREPLACE is a value of its own beside DELNO. Comparing the whole masked group keeps the
  // two apart even if they have bits in common, which a test of single bits would not.
  switch (flags & VSSFLAG_DEL_MASK) {
    case VSSFLAG_DELNO:
      return TUndoLocalMode::Leave;
    case VSSFLAG_DELYES:
      return TUndoLocalMode::Delete;
    case VSSFLAG_DELNOREPLACE:
      return TUndoLocalMode::Replace;
    default:
      return TUndoLocalMode::Default;
  }
}

TAddOptions AddOptionsOf(int flags) {
  TAddOptions options;
  options.keepCheckedOut = KeepOf(flags);
  switch (flags & VSSFLAG_BIN_MASK) {
    case VSSFLAG_BINBINARY:
      options.binary = TBinaryMode::Binary;
      break;
    case VSSFLAG_BINTEXT:
      options.binary = TBinaryMode::Text;
      break;
    default:
      break;
  }
  options.readOnly = ReadOnlyOf(flags);
  return options;
}

TCompareMode CompareModeOf(int flags) {
  switch (flags & VSSFLAG_CMP_MASK) {
    case VSSFLAG_CMPTIME:
      return TCompareMode::Time;
    case VSSFLAG_CMPCHKSUM:
      return TCompareMode::Checksum;
    case VSSFLAG_CMPFULL:
      return TCompareMode::Contents;
    default:
      return TCompareMode::Default;
  }
}

}  // namespace ssserver
