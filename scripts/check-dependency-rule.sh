#!/usr/bin/env bash
# The add-in and setup see only the platform's interfaces; the platform's public headers carry no Qt.
# Their tests may use the stand-ins and the test helpers directly.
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

for inc in platform/*/include; do
  [ -d "$inc" ] || continue
  while IFS= read -r hit; do
    echo "Qt type in a public platform header: $hit"; fail=1
  done < <(grep -rnE '#[[:space:]]*include[[:space:]]*[<"](Q[A-Z][A-Za-z]*|Qt[A-Za-z]+/)' "$inc" || true)
done

[ $fail -eq 0 ] && echo "dependency rule holds"
exit $fail
