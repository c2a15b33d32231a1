#pragma once
// Top-level windows of the other programs of the same Windows environment (private).
//
// A program that runs its event loop publishes its visible top-level windows in the environment's
// window table: one file per process, "<prefix>/windows/<pid>.txt", rewritten whole (and
// atomically) whenever its windows change, and removed when the program ends. The file's first
// line names the process's start time and the local socket on which it takes requests for its
// windows (show, bring to the top, close); each further line is one window: its id in that
// process, its state ("n"ormal, "m"inimized, "x" maximized) and its title. A file whose process
// is gone (or whose process id now belongs to another process) is stale: readers skip and remove
// it, so a crashed program leaves nothing behind that anyone acts on.
//
// Other processes' windows get handles of their own here; the window functions of Windows.h
// (EnumWindows, GetWindowText, IsWindowVisible, IsIconic, ShowWindow, SetForegroundWindow,
// BringWindowToTop, PostMessage with WM_CLOSE) accept them and ask the owner over its socket,
// waiting for its answer.

#include <string>
#include <vector>

#include "vcl/Windows.h"

namespace vcl::detail {

// Starts publishing this process's windows (TApplication::Run); later calls do nothing.
void PublishWindows();
// Rewrites this process's entry when its windows changed (the event loop's idle moments).
void RefreshPublishedWindows();

// Handles of the other processes' published top-level windows of this environment.
std::vector<HWND> ForeignWindows();
bool IsForeignWindow(HWND Wnd);
// The window's title as its owner last published it; "" when it is gone.
std::string ForeignWindowText(HWND Wnd);
// Whether its owner last published it minimized.
bool ForeignWindowIsIconic(HWND Wnd);
// Asks the owner: "show" with a ShowWindow command, "top" or "close". False when the window or
// its process is gone or does not answer in time.
bool AskForeignWindow(HWND Wnd, const std::string& Request);

}  // namespace vcl::detail
