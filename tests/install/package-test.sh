#!/bin/sh
# Builds the Debian package from this build tree with CPack and checks its control fields and
# contents: the name, the dependencies dpkg-shlibdeps found, no maintainer scripts.
# Usage: package-test.sh <build-dir> <version>
set -eu
build="$1"; version="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb="$(ls "$work"/quillet_*.deb)"
[ "$(basename "$deb")" = "quillet_${version}_$(dpkg --print-architecture).deb" ] || fail "package file is $deb"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quillet ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
# Computed from the binary's libraries, so the Qt and ICU the build used are named.
depends="$(field Depends)"
for library in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6; do
    printf '%s\n' "$depends" | grep -q "\\b$library\\b" || fail "Depends lacks $library: $depends"
done
printf '%s\n' "$depends" | grep -q 'libicu' || fail "Depends lacks ICU: $depends"

# Nothing but the control data and checksums: no scripts run at install or removal.
dpkg-deb -e "$deb" "$work/control"
extra="$(ls "$work/control" | grep -v -x -e control -e md5sums || true)"
[ -z "$extra" ] || fail "maintainer files in the package: $extra"

contents="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for path in ./usr/bin/quillet ./usr/share/applications/com.quillet.Quillet.desktop \
    ./usr/share/metainfo/com.quillet.Quillet.metainfo.xml ./usr/share/man/man1/quillet.1 \
    ./usr/share/icons/hicolor/scalable/apps/com.quillet.Quillet.svg \
    ./usr/share/icons/hicolor/48x48/apps/com.quillet.Quillet.png; do
    printf '%s\n' "$contents" | grep -qx -- "$path" || fail "the package lacks $path"
done
echo "package ok: $(basename "$deb")"
