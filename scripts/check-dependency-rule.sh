#!/usr/bin/env bash
# The add-in and setup see only the platform's interfaces; the platform's public headers carry no Qt.
# Setup shares nothing with the add-in and leaves the IDE's tool interface aside.
# Their tests may use the stand-ins and the test helpers directly. The add-in's folders are layers:
# a folder (its tests included) includes only itself and the folders below it, in the order that
# addin/CMakeLists.txt declares (ADDIN_SUBSYSTEMS, bottom first; libraries/ on top).
# Usage: check-dependency-rule.sh [source root]
set -uo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root" || exit 2
fail=0

forbidden='#[[:space:]]*include[[:space:]]*[<"](Q[A-Za-z]*|QtCore/|QtGui/|QtWidgets/|sqlite3|sodium|unistd\.h|dlfcn\.h|fcntl\.h|pthread\.h|signal\.h|sys/|spawn\.h|dirent\.h)'

for dir in addin setup; do
  [ -d "$dir" ] || continue
  while IFS= read -r hit; do
    echo "forbidden include in $hit"; fail=1
  done < <(grep -rnE "$forbidden" "$dir" --include='*.h' --include='*.cpp' --exclude-dir=tests || true)
  # Project headers from other layers than the interfaces are forbidden too.
  while IFS= read -r hit; do
    echo "include of a platform implementation in $hit"; fail=1
  done < <(grep -rnE '#[[:space:]]*include[[:space:]]*[<"](platform|sourcesafe|hostide|winenv)/' "$dir" --include='*.h' --include='*.cpp' --exclude-dir=tests || true)
done

# Setup shares no code with the add-in and needs nothing of the IDE's tool interface: of the
# platform it sees rtl, win, vcl and ssapi only (its tests included).
if [ -d setup ]; then
  while IFS= read -r hit; do
    echo "setup/ includes more than rtl, win, vcl and ssapi in $hit"; fail=1
  done < <(grep -rnE '#[[:space:]]*include[[:space:]]*[<"](addin|ota)/' setup --include='*.h' \
             --include='*.cpp' || true)
  while IFS= read -r hit; do
    echo "setup/ links the add-in or the tool interface in $hit"; fail=1
  done < <(grep -nE 'target_link_libraries.*(qrv_addin|qrv_ota)' setup/CMakeLists.txt 2>/dev/null || true)
fi

# The add-in's layers.
if [ -d addin ]; then
  order=$(sed -n 's/^[[:space:]]*set(ADDIN_SUBSYSTEMS[[:space:]]\{1,\}\([^)]*\))[[:space:]]*$/\1/p' \
            addin/CMakeLists.txt 2>/dev/null)
  if [ -z "$order" ]; then
    echo "addin/CMakeLists.txt declares no layer order (set(ADDIN_SUBSYSTEMS ...) on one line)"
    fail=1
  else
    declared=" $order libraries "
    for dir in addin/*/; do
      folder=$(basename "$dir")
      if [[ "$declared" != *" $folder "* ]]; then
        echo "addin/$folder/ is not in the layer order of addin/CMakeLists.txt"; fail=1
      fi
    done
    # Each "file:line:#include "addin/<folder>/..."" hit: the including folder against the included.
    layers=$(grep -rnE '#[[:space:]]*include[[:space:]]*[<"]addin/' addin --include='*.h' \
               --include='*.cpp' |
             awk -v order="$order libraries" '
               BEGIN { n = split(order, names, " "); for (i = 1; i <= n; i++) level[names[i]] = i }
               {
                 split($0, path, "/"); from = path[2]
                 if (!(from in level)) next  # reported above
                 to = $0; sub(/^[^:]*:[0-9]+:[^<"]*[<"]addin\//, "", to); sub(/\/.*/, "", to)
                 if (!(to in level)) print "include of an undeclared add-in folder in " $0
                 else if (level[to] > level[from])
                   print "addin/" from "/ includes addin/" to "/, a layer above it: " $0
               }')
    if [ -n "$layers" ]; then
      echo "$layers"; fail=1
    fi
    # A path up out of the folder would pass unseen by the rule above.
    while IFS= read -r hit; do
      echo "include by a path with \"..\" in $hit (name it as addin/<folder>/...)"; fail=1
    done < <(grep -rnE '#[[:space:]]*include[[:space:]]*[<"][^">]*\.\./' addin --include='*.h' \
               --include='*.cpp' || true)
  fi
fi

for inc in platform/*/include; do
  [ -d "$inc" ] || continue
  while IFS= read -r hit; do
    echo "Qt type in a public platform header: $hit"; fail=1
  done < <(grep -rnE '#[[:space:]]*include[[:space:]]*[<"](Q[A-Z][A-Za-z]*|Qt[A-Za-z]+/)' "$inc" || true)
done

[ $fail -eq 0 ] && echo "dependency rule holds"
exit $fail
