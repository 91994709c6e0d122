#!/usr/bin/env bash
# Sets up a Debian 12 machine for Tarvolin, builds it, and starts it or runs every test.
#   ./build.sh start   build the program alone (no tests) and start it
#   ./build.sh test    build everything and run every test (unit, offscreen GUI and X11
#                      end-to-end), and the same for the Windows build under Wine
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-start}
build_dir=${BUILD_DIR:-build}

# What building needs; the tests add an X server, a window manager to talk to it like a
# desktop does, a session bus as a desktop has, a tool that types and clicks, and a screenshot tool.
packages=(cmake g++ make pkg-config qt6-base-dev libgl-dev libxcb1-dev qt6-qpa-plugins fonts-dejavu-core)
# GLib splits a command line into words as a shell does.
packages+=(libglib2.0-dev)
if [ "$mode" = test ]; then
    packages+=(xvfb xauth xdotool openbox x11-utils x11-xserver-utils imagemagick dbus-daemon)
    # A clipboard to paste from, as a user copies a line from a terminal.
    packages+=(xclip)
    # Validating the desktop files and building the Debian package.
    packages+=(desktop-file-utils appstream dpkg-dev file)
    # The emulator Debian ships, which an end-to-end test starts with a line the editor built;
    # it draws with OpenGL, which Mesa's software renderer gives it in the X server.
    packages+=(fs-uae libgl1-mesa-dri procps)
    # A file manager's drop from outside the program: an XDND source written with python-xlib.
    packages+=(python3-xlib)
    # A screen reader's view through the real stack: the accessibility bus and its registry,
    # the client library a reader uses, and dbus-send to ask the bus its address.
    packages+=(at-spi2-core python3-pyatspi dbus-bin)
    # The second build runs every test under AddressSanitizer and UndefinedBehaviorSanitizer,
    # with clang, whose libFuzzer drives the store-loading fuzz target; chattr (e2fsprogs)
    # locks files against writing even for root.
    packages+=(clang-14 libclang-rt-14-dev e2fsprogs)
    # The Windows build: MinGW-w64 builds Qt's base module from Debian's source package and
    # then the program, whose tests run under Wine; NSIS makes its installer.
    packages+=(g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 nsis)
fi

# Runs one step; when it fails, says which, and where its output is, and stops there.
step() {
    local what=$1 output=$2
    shift 2
    "$@" || {
        local status=$?
        echo "build.sh: $what failed (exit status $status); $output" >&2
        exit "$status"
    }
}
tests_log() { echo "the tests' output is above, and in $1/Testing/Temporary/LastTest.log"; }

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    # sudo passes on no variable of the caller's unless told: env sets it on the far side, so
    # that debconf asks no question.
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    step "apt-get update" "apt-get's output is above" "${sudo[@]}" apt-get update -qq
    step "installing the packages" "apt-get's output is above" \
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
        install -y -qq --no-install-recommends "${missing[@]}"
fi

# Optimised as the installed program and the benchmarks are: the store reads and writes values
# in loops that GCC runs many characters a step from -O3 on, and at RelWithDebInfo's -O2 a save
# of the largest store takes half as long again. The tests are configured only for "test":
# CMake then says nothing of the test tools a start does not need.
testing=ON
[ "$mode" = test ] || testing=OFF
step "configuring $build_dir" \
    "CMake's output is above, and in $build_dir/CMakeFiles/CMakeError.log" \
    cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=$testing

case "$mode" in
start)
    # Only the program: the tests take most of a full build, and a first start should not
    # wait for them. A later "test" in the same folder builds the rest.
    step "building the program in $build_dir" "the compiler's output is above" \
        cmake --build "$build_dir" --parallel "$(nproc)" --target tarvolin
    exec "$build_dir/tarvolin"
    ;;
test)
    step "building $build_dir" "the compiler's output is above" \
        cmake --build "$build_dir" --parallel "$(nproc)"
    (cd "$build_dir" && step "the tests in $build_dir" "$(tests_log "$build_dir")" \
        ctest --output-on-failure --parallel "$(nproc)" --timeout 300)
    # The Windows program, cross-built and tested under Wine, and its zip and installer; the
    # script says itself which of its steps failed.
    windows_dir=${WINDOWS_BUILD_DIR:-build-windows}
    step "the Windows build and its tests in $windows_dir" "the step's own message is above" \
        packaging/windows/test-windows.sh "$windows_dir"
    sanitize_dir=${SANITIZE_BUILD_DIR:-build-sanitize}
    step "configuring $sanitize_dir" \
        "CMake's output is above, and in $sanitize_dir/CMakeFiles/CMakeError.log" \
        env CC=clang-14 CXX=clang++-14 cmake -S . -B "$sanitize_dir" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVOLIN_SANITIZE=ON -DTARVOLIN_FUZZ=ON
    step "building $sanitize_dir" "the compiler's output is above" \
        cmake --build "$sanitize_dir" --parallel "$(nproc)"
    cd "$sanitize_dir"
    step "the sanitized tests in $sanitize_dir" "$(tests_log "$sanitize_dir")" \
        env ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}" \
        UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
        ctest --output-on-failure --parallel "$(nproc)" --timeout 300
    ;;
*)
    echo "usage: $0 start|test" >&2
    exit 2
    ;;
esac
