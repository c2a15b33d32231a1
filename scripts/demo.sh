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
user=Developer
"$bin/winenv" init "$prefix" --demo --host delphi3 --addin --user "$user" | tee "$out/winenv.log"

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
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
shots=$out/screenshots
mkdir -p "$shots"
status=0
"$ide_host" -host D3 -macro "$root/demo/demo.qmac" -screenshots "$shots" >"$out/demo.log" 2>&1 || status=$?
# The About box, which no menu opens yet, drawn by the add-in in the same environment.
"$bin/addin-window" about "$shots/07-about-box.png" >>"$out/demo.log" 2>&1 || status=$?
cat "$out/demo.log"
echo
echo "demo: screenshots in $shots"
ls -1 "$shots"
echo "demo: log in $out/demo.log"
exit $status
