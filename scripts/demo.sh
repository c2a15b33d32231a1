#!/usr/bin/env bash
# The demo: builds what is missing, lays out a fresh Windows environment with the demo SourceSafe
# database and the sample Delphi project fetched from it, registers the add-in with the host IDE,
# and starts the IDE with the sample project open. Without a display it plays demo/demo.qmac
# offscreen and leaves the screenshots and the log in a folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/bootstrap.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target demo_programs
bin=$root/build/release/bin

out=$root/out/demo-$(date +%Y%m%d-%H%M%S)
prefix=$out/environment
mkdir -p "$out"
mkdir -p -m 0700 "$out/runtime"
user=Developer
"$bin/winenv" init "$prefix" --demo --host delphi3 --distribution --store-login --user "$user" |
  tee "$out/winenv.log"
shots=$out/screenshots
mkdir -p "$shots"

# The add-in is installed as a user installs it: Setup.exe run in the distribution's folder.
dist=$(sed -n 's/^Distribution=//p' "$prefix/winenv.ini" | tr -d '\r')
dist_host=$prefix/drive_c/${dist#C:\\}
if ! (cd "${dist_host//\\//}" && QRV_PREFIX=$prefix QRV_USERNAME=$user QT_QPA_PLATFORM=offscreen \
      XDG_RUNTIME_DIR=$out/runtime QRV_ROBOT=$root/demo/setup.robot QRV_ROBOT_SHOTS=$shots \
      ./Setup.exe) >"$out/setup.log" 2>&1; then
  cat "$out/setup.log"
  echo "demo: Setup.exe did not install the add-in" >&2
  exit 1
fi
echo "demo: the add-in installed by $dist\\Setup.exe"

# The IDE runs as the demo user of that environment.
ide=$(sed -n 's/^HostProgram=//p' "$prefix/winenv.ini" | tr -d '\r')
[ -n "$ide" ] || { echo "demo: the environment has no host IDE" >&2; exit 1; }
export QRV_PREFIX=$prefix QRV_USERNAME=$user
ide_host=$prefix/drive_c/${ide#C:\\}
ide_host=${ide_host//\\//}

if [ -n "${DISPLAY:-}" ] && [ -z "${QRV_DEMO_OFFSCREEN:-}" ]; then
  echo "demo: starting the host IDE with the sample project (environment: $prefix)"
  exec "$ide_host" -host D3 'C:\Work\Sample\Sample.dpr'
fi

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=$out/runtime
status=0
"$ide_host" -host D3 -macro "$root/demo/demo.qmac" -screenshots "$shots" >"$out/demo.log" 2>&1 || status=$?
# The About box (the menu's Help|About opens it too), drawn by the add-in in the same environment.
"$bin/addin-window" about "$shots/08-about-box.png" >>"$out/demo.log" 2>&1 || status=$?
# The programs the menu starts: SourceSafe's explorer (Execute SourceSafe) and the user's guide (Help).
SSUSER=$user SSPWD=$(awk -v u="$user" '$1 == "Demo" && $2 == u {print $3}' "$prefix/README.txt") "$prefix/drive_c/Program Files/Microsoft Visual Studio/Common/VSS/win32/SSEXP.EXE" -Project='$/Sample' "-Screenshot=$shots/55-sourcesafe-explorer-program.png" >>"$out/demo.log" 2>&1 || status=$?
(cd "$prefix/drive_c/WINDOWS" && ./WinHlp32.exe Quorx.hlp "-Screenshot=$shots/56-help-viewer.png") >>"$out/demo.log" 2>&1 || status=$?
# The label dialog, "Explore Project" and the share dialogs, which the explorer and the menu will open.
"$bin/addin-window" label "$shots/40-label-dialog.png" '$/Sample' >>"$out/demo.log" 2>&1 || status=$?
"$bin/addin-window" explore-project "$shots/41-explore-project.png" / >>"$out/demo.log" 2>&1 || status=$?
"$bin/addin-window" share "$shots/42-share-items.png" 'C:\Work\Sample\Sample.dpr' /Reports ReportMain.pas ReportMain.dfm >>"$out/demo.log" 2>&1 || status=$?
"$bin/addin-window" share-confirm "$shots/43-share-confirm.png" 'Do you want to share /Reports/ with /Sample ?' recurse >>"$out/demo.log" 2>&1 || status=$?
# The options dialog's pages over the settings Setup.exe wrote (page position: picture).
for p in 0:35-options-general 1:36-options-advanced 2:37-options-associations 3:38-options-files 4:39-options-difference-merge; do "$bin/addin-window" options "$shots/${p#*:}.png" "${p%%:*}" >>"$out/demo.log" 2>&1 || status=$?; done
# The project tree dialogs, the check-out's advanced options and the log of a real get.
for window in 10-open-from-ss:open-from-ss 11-open-from-vcs:open-from-vcs \
              12-add-project:add-project 13-advanced-checkout:advanced-checkout 14-get-log:get-log; do
  "$bin/addin-window" "${window#*:}" "$shots/${window%%:*}.png" >>"$out/demo.log" 2>&1 || status=$?
done
# The file list dialogs over the sample project (each gives back what it checked out or made).
for shot in checkin:15-checkin-dialog add-files:16-add-dialog undo-checkout:17-undo-advanced \
            undo-checkout-applied:18-undo-applied select-project:19-select-project; do
  "$bin/addin-window" "${shot%%:*}" "$shots/${shot#*:}.png" >>"$out/demo.log" 2>&1 || status=$?
done
"$bin/addin-window" history "$shots/47-history.png" "$shots/48-history-details.png" >>"$out/demo.log" 2>&1 || status=$?
"$bin/addin-window" merge "$shots/49-merge-window.png" >>"$out/demo.log" 2>&1 || status=$?
# The difference window over two versions of the sample's files (SS.EXE's Diff, syntax colours).
w="$bin/addin-window filediff"
$w "$shots/31-file-difference-next.png" '$/Sample/Main.pas' 1 2 "shot:$shots/30-file-difference-window.png" next >>"$out/demo.log" 2>&1 || status=$?
$w "$shots/32-file-difference-search.png" '$/Sample/Customers.pas' 1 2 find:customer >>"$out/demo.log" 2>&1 || status=$?
$w "$shots/33-file-difference-form.png" '$/Sample/Main.dfm' 1 2 >>"$out/demo.log" 2>&1 || status=$?
# The synchronize dialog over the sample project after some work (the work is undone afterwards).
"$bin/addin-window" synchronize "$shots/25-synchronize.png" "$shots/26-synchronize-all-ticked.png" \
  "$shots/27-synchronize-narrow-name.png" >>"$out/demo.log" 2>&1 || status=$?
# The second run, with the add-in's stored login removed from the user's hive: the login dialog.
hkcu=$prefix/registry/HKEY_CURRENT_USER.reg
awk '/^\[/{skip = ($0 ~ /\\Quorvane\\[^]]*\\User\]\r?$/)} !skip' "$hkcu" >"$hkcu.new" && mv "$hkcu.new" "$hkcu"
"$ide_host" -host D3 -macro "$root/demo/login.qmac" -screenshots "$shots" >>"$out/demo.log" 2>&1 || status=$?
cat "$out/demo.log"
echo
echo "demo: screenshots in $shots"
ls -1 "$shots"
echo "demo: log in $out/demo.log"
exit $status
