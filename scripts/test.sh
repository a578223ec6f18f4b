#!/usr/bin/env bash
# Sets up, builds everything and runs every test: unit, GUI and integration.
# GUI and integration tests need a display; without one they run under Xvfb.
#   scripts/test.sh [ctest arguments, e.g. -L unit]
#
# With a sanitizer, the unit and integration tests are built with clang in a
# build folder of their own and run under it:
#   scripts/test.sh --sanitize address [ctest arguments]
#       AddressSanitizer and UndefinedBehaviorSanitizer (folder build-asan),
#       then every fuzz target for QUOREL_FUZZ_SECONDS (default 30) each.
#   scripts/test.sh --sanitize thread [ctest arguments]
#       ThreadSanitizer (folder build-tsan).
# Any sanitizer report fails the test it comes from.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

sanitize=""
if [ "${1:-}" = "--sanitize" ]; then
    sanitize=${2:-}
    shift 2 || { echo "--sanitize needs address or thread" >&2; exit 2; }
    case "$sanitize" in
        address|thread) ;;
        *) echo "--sanitize takes address or thread, not '$sanitize'" >&2; exit 2 ;;
    esac
fi

"$root/scripts/setup.sh"

run_ctest() {
    local build=$1
    shift
    # Tests write their scratch files under the build folder and never touch
    # the user's real settings folder.
    export HOME="$build/test-home"
    mkdir -p "$HOME" "$build/test-tmp"
    # Two slots per core: a busy test takes two, a host script (mostly
    # waiting) one; tests/CMakeLists.txt says which is which.
    local jobs
    jobs=$(( 2 * $(nproc) ))
    if [ -z "${DISPLAY:-}" ]; then
        xvfb-run -a -s "-screen 0 1920x1200x24" \
            ctest --test-dir "$build" --output-on-failure --timeout 900 -j "$jobs" "$@"
    else
        ctest --test-dir "$build" --output-on-failure --timeout 900 -j "$jobs" "$@"
    fi
}

if [ -z "$sanitize" ]; then
    build="$root/build"
    "$root/scripts/build.sh" "$build"
    run_ctest "$build" "$@"
    exit 0
fi

# ---- Sanitizer builds --------------------------------------------------------
. "$root/scripts/build-env.sh"

# -O1 keeps the build and the tests quick enough; line tables give reports
# their source lines. RelWithDebInfo keeps JUCE's Release-only -O3 and LTO out.
common="-O1 -g1 -fno-omit-frame-pointer -DNDEBUG"
targets=(quorel_unit_tests quorel_integration_tests quorel-host)
extra=()
if [ "$sanitize" = address ]; then
    build="$root/build-asan"
    # vptr stays off: the bundles and the test host carry two copies of JUCE
    # with hidden symbols, whose type identities the check cannot match.
    ignore="$root/tests/sanitizers/juce-ignore.txt"
    flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-sanitize=vptr -fsanitize=fuzzer-no-link"
    flags="$flags -fsanitize-ignorelist=$ignore -fsanitize-coverage-ignorelist=$ignore"
    link="-fsanitize=address,undefined"
    extra=(-DQUOREL_FUZZ=ON "-DQUOREL_FUZZ_SECONDS=${QUOREL_FUZZ_SECONDS:-30}")
    targets+=(quorel_fuzz_seeds fuzz_instrument_input fuzz_record_codec fuzz_host_state
              fuzz_settings_files fuzz_port_file fuzz_library_files)
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
else
    build="$root/build-tsan"
    flags="-fsanitize=thread"
    link="-fsanitize=thread"
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/sanitizers/tsan.supp"
fi

if [ "$sanitize" = address ]; then
    # The sanitizer runtime is a shared library, so that the bundles, which
    # JUCE links with --no-undefined, find it as well as the programs that
    # load them.
    link="$link -shared-libsan -Wl,-rpath,$(clang -print-resource-dir)/lib/linux"
else
    # ThreadSanitizer's shared runtime must be the first library a program
    # loads, which a program linking JUCE's dependencies cannot promise; so
    # the programs carry it, and the bundles are let link with its symbols
    # left for the program to give them (this option comes last on every
    # link line, after JUCE's --no-undefined).
    extra=("-DCMAKE_CXX_STANDARD_LIBRARIES=-Wl,-z,undefs")
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$common $flags" \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$common $flags" \
    "-DCMAKE_EXE_LINKER_FLAGS=$link" \
    "-DCMAKE_SHARED_LINKER_FLAGS=$link" \
    "-DCMAKE_MODULE_LINKER_FLAGS=$link" \
    "${extra[@]}" >/dev/null
ninja -C "$build" -j "$jobs" "${targets[@]}"

if [ $# -gt 0 ]; then
    run_ctest "$build" "$@"
else
    # The prebuilt validators and Debian's Ardour are no sanitized programs
    # and cannot load a sanitized bundle; the normal test run covers them.
    # So it does the checks of the build's own CMake code, which run no
    # compiled code of ours.
    run_ctest "$build" -L "unit|integration" -E "^(Validators|ArdourHost)\.|^(EmbeddedAsSubdirectory|ValidatorRetry)$"
    if [ "$sanitize" = address ]; then
        run_ctest "$build" -L fuzz
    fi
fi
