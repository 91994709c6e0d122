#!/usr/bin/env bash
# Runs a test program in a home of its own (tests/x_session.sh), removed when it ends, so that
# nothing the test, the toolkit or the font configuration writes lands in the user's home.
# Usage: private_home.sh PROGRAM [ARGUMENT...]
set -euo pipefail
. "$(dirname "$0")/x_session.sh"
session_home test
status=0
"$@" || status=$?
exit "$status"
