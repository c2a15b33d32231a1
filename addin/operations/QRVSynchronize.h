#pragma once
// The synchronize command and the offers to synchronize a project as it opens or closes: the
// entry points the command sets call. Each makes its builder, operation and dialog through the
// factories, builds the list and frees everything at the end (dialog, list, builder, operation),
// so that the files the operation changed are reloaded in the IDE after the dialog has gone.

#include <functional>
#include <string>

namespace qrv {

class TQRVItem;
class TQRVProject;

// The synchronize command. With the dialog: "Project is already synchronized" when nothing needs
// doing, else the synchronize dialog, rows ticked only with tickAll. Without: runs the
// synchronize over the whole list with its log.
void RunSynchronize(TQRVProject* project, TQRVItem* currentItem, bool showDialog,
                    bool tickAll = false);

// The question of the open offer for the counts of new and of changed files.
using TSyncOpenQuestion = std::function<std::string(int newFiles, int changedFiles)>;

// The offer when a project opens: the SourceSafe files missing on disk or changed by others are
// offered for getting; nothing is asked when there are none. On Yes, the no-comment dialog
// "Synchronize Project" with the get options and every row ticked. Whether the dialog ended
// confirmed.
bool RunSynchronizeOnOpen(TQRVProject* project, const TSyncOpenQuestion& question);

// The offer when a project closes: files checked out to the user are checked in and files
// SourceSafe does not know are added, masks applied; nothing is asked when there are none.
void RunSynchronizeOnClose(TQRVProject* project, const std::string& question);

}  // namespace qrv
