#!/usr/bin/env bash
# The dependency check itself: it passes on a copy of the real add-in and setup and fails, naming
# the file, once a single planted line breaks the layer order of addin/CMakeLists.txt or puts the
# add-in or the tool interface into setup.
# Usage: check-dependency-rule-test.sh [source root]
set -uo pipefail
root=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
check="$root/scripts/check-dependency-rule.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Runs the check on a fresh copy of addin/ and setup/ after `plant` (a shell command run inside the copy).
# expect: "pass", or a text the check's output must contain.
case_() {
  local name=$1 plant=$2 expect=$3 tree="$work/$1" out rc
  mkdir -p "$tree" && cp -r "$root/addin" "$root/setup" "$tree/"
  (cd "$tree" && eval "$plant")
  out=$("$check" "$tree" 2>&1)
  rc=$?
  if [ "$expect" = pass ]; then
    if [ $rc -eq 0 ]; then echo "ok   $name"; else
      echo "FAIL $name: the check refused the tree:"; echo "$out"; failures=1
    fi
  elif [ $rc -eq 0 ]; then
    echo "FAIL $name: the check passed"; failures=1
  elif ! grep -qF -- "$expect" <<<"$out"; then
    echo "FAIL $name: expected \"$expect\" in:"; echo "$out"; failures=1
  else
    echo "ok   $name"
  fi
}

case_ real-tree ':' pass
case_ lower-folder-up \
  'echo "#include \"addin/start/QRVEntry.h\"" >> addin/core/Globals.h' \
  'addin/core/ includes addin/start/, a layer above it: addin/core/Globals.h:'
case_ window-base-into-settings \
  'echo "#include \"addin/forms/TQRVForm.h\"" >> addin/settings/TRegWindow.cpp' \
  'addin/settings/ includes addin/forms/, a layer above it: addin/settings/TRegWindow.cpp:'
case_ test-of-a-lower-folder \
  'echo "#include \"addin/start/TQRVClient.h\"" >> addin/settings/tests/OptionsTest.cpp' \
  'addin/settings/ includes addin/start/, a layer above it: addin/settings/tests/OptionsTest.cpp:'
case_ subsystem-into-libraries-code \
  'echo "#include <addin/libraries/x.h>" >> addin/sourcesafe/QRVPaths.h' \
  'addin/sourcesafe/ includes addin/libraries/, a layer above it'
case_ folder-not-in-the-order \
  'mkdir addin/extras && echo "#include \"addin/core/Globals.h\"" > addin/extras/X.cpp' \
  'addin/extras/ is not in the layer order'
case_ include-of-an-unknown-folder \
  'echo "#include \"addin/extras/X.h\"" >> addin/start/QRVEntry.cpp' \
  'include of an undeclared add-in folder in addin/start/QRVEntry.cpp:'
case_ path-up-out-of-a-folder \
  'echo "#include \"../start/QRVEntry.h\"" >> addin/core/Globals.cpp' \
  'include by a path with ".." in addin/core/Globals.cpp:'
case_ setup-into-the-add-in \
  'echo "#include \"addin/core/Globals.h\"" >> setup/src/SetupKind.cpp' \
  'setup/ includes more than rtl, win, vcl and ssapi in setup/src/SetupKind.cpp:'
case_ setup-into-the-tool-interface \
  'echo "#include <ota/ToolsAPI.h>" >> setup/tests/SetupFixture.h' \
  'setup/ includes more than rtl, win, vcl and ssapi in setup/tests/SetupFixture.h:'
case_ setup-linking-the-add-in \
  'echo "target_link_libraries(qrv_setup PRIVATE qrv_addin)" >> setup/CMakeLists.txt' \
  'setup/ links the add-in or the tool interface in'
case_ no-declared-order \
  'sed -i "/^set(ADDIN_SUBSYSTEMS/d" addin/CMakeLists.txt' \
  'declares no layer order'

exit $failures
