#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the stand-in host need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    juce-modules-source          # JUCE 7.0.5 modules, CMake config and juceaide
    libgtest-dev libgmock-dev    # unit, GUI and integration tests
    libx11-dev                   # the stand-in host grabs its window's pixels
    libxtst-dev                  # ... and plays the user with real X input (XTest)
    xvfb xauth x11-utils         # windows without a screen
    fonts-liberation2            # metric twins of Arial and friends
    fonts-crosextra-carlito      # metric twin of Calibri
    fonts-dejavu-core
    ccache
    patch                        # applies cmake/juce-vst3-client.patch to JUCE's VST3 client
    clang libclang-rt-14-dev llvm   # sanitizer builds, fuzz targets, readable reports
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
