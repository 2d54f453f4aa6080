#!/usr/bin/env bash
# Installs the Debian packages Quillet needs that are missing. Sourced by run.sh and test.sh.
# Usage: install_missing_packages <package>...
install_missing_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

QUILLET_BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools
    qt6-svg-dev libqt6svg6 qt6-qpa-plugins libgl-dev libicu-dev libgtest-dev libgmock-dev
    libbenchmark-dev fonts-dejavu-core qt6-l10n-tools libglib2.0-dev
    libxcb1-dev libxcb-xfixes0-dev)
QUILLET_TEST_PACKAGES=(xvfb tint2 openbox xdotool xclip imagemagick x11-utils dbus-daemon dbus-bin at-spi2-core python3-pyatspi
    desktop-file-utils appstream dpkg-dev file openssl)
