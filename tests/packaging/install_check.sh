#!/usr/bin/env bash
# cmake --install into a private root puts every file where a desktop looks for it, and the
# desktop files there pass their validators.
# Usage: install_check.sh build-folder version
set -euo pipefail
build=$1
version=$2
here=$(dirname "$0")
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$here/../x_session.sh"
. "$here/check_files.sh"
session_home install

root=$SESSION_DIR/root
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
check_installed "$root" "$version"

# Nothing but the program and its desktop files: no test program or library comes along.
unexpected=$(cd "$root" && find . -type f | sed 's|^\./||' | sort \
    | grep -vxF -f <(printf '%s\n' "${installed_files[@]}" usr/share/doc/tarvolin/README.md) || true)
[ -z "$unexpected" ] || fail "installed beyond the program's files: $unexpected"
echo "1 passed, 0 failed"
