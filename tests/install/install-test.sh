#!/bin/sh
# Installs the build into a temporary DESTDIR and checks what a desktop needs: the file list,
# the desktop entry and AppStream data through their validators, the Exec lines, the icon sizes.
# Usage: install-test.sh <build-dir> <version> <icon sizes...>
set -eu
build="$1"; version="$2"; shift 2
sizes="$*"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
share="$work/root/usr/share"
app=com.quillet.Quillet

expected="./usr/bin/quillet
./usr/share/applications/$app.desktop
./usr/share/icons/hicolor/scalable/apps/$app.svg
./usr/share/man/man1/quillet.1
./usr/share/metainfo/$app.metainfo.xml"
for size in $sizes; do
    expected="$expected
./usr/share/icons/hicolor/${size}x${size}/apps/$app.png"
done
actual="$(cd "$work/root" && find . -type f -o -type l | LC_ALL=C sort)"
expected="$(printf '%s\n' "$expected" | LC_ALL=C sort)"
[ "$actual" = "$expected" ] || fail "installed files differ:
$(printf '%s\n' "$expected" >"$work/expected"; printf '%s\n' "$actual" >"$work/actual"; diff "$work/expected" "$work/actual")"
[ -x "$work/root/usr/bin/quillet" ] || fail "bin/quillet is not executable"

desktop="$share/applications/$app.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
appstreamcli validate --no-net "$share/metainfo/$app.metainfo.xml" || fail "appstreamcli rejects the metainfo"

# The main entry opens files; the "New Document" action asks the running copy for a note.
main_exec="$(sed -n '/^\[Desktop Entry\]/,/^\[/s/^Exec=//p' "$desktop")"
[ "$main_exec" = "quillet %F" ] || fail "main Exec is '$main_exec'"
grep -qx 'Actions=new-document;' "$desktop" || fail "no new-document action listed"
action="$(sed -n '/^\[Desktop Action new-document\]/,$p' "$desktop")"
printf '%s\n' "$action" | grep -qx 'Name=New Document' || fail "the action is not named New Document"
printf '%s\n' "$action" | grep -qx 'Exec=quillet --new-document' || fail "the action's Exec is wrong"
grep -qx 'Icon=com.quillet.Quillet' "$desktop" || fail "Icon is not the application id"
grep -qx 'MimeType=text/plain;' "$desktop" || fail "MimeType is not text/plain"
grep -q "<launchable type=\"desktop-id\">$app.desktop</launchable>" "$share/metainfo/$app.metainfo.xml" ||
    fail "the metainfo does not launch the installed desktop file"

# Each PNG has the size its folder names: width and height are bytes 16-23 of the IHDR chunk.
for size in $sizes; do
    png="$share/icons/hicolor/${size}x${size}/apps/$app.png"
    header="$(od -An -tx1 -j0 -N8 "$png" | tr -d ' \n')"
    [ "$header" = "89504e470d0a1a0a" ] || fail "$png is not a PNG"
    dims="$(od -An -tu1 -j16 -N8 "$png" | awk '{print ($1*16777216+$2*65536+$3*256+$4) "x" ($5*16777216+$6*65536+$7*256+$8)}')"
    [ "$dims" = "${size}x${size}" ] || fail "$png is $dims"
done
grep -q '<svg' "$share/icons/hicolor/scalable/apps/$app.svg" || fail "the scalable icon is not an SVG"

manpage="$share/man/man1/quillet.1"
grep -q "^\.TH QUILLET 1 .*\"Quillet $version\"" "$manpage" || fail "the man page does not name version $version"
grep -q "<release version=\"$version\"" "$share/metainfo/$app.metainfo.xml" ||
    fail "the metainfo has no release entry for $version"
if command -v groff >/dev/null 2>&1; then
    warnings="$(groff -man -Tutf8 -ww -z "$manpage" 2>&1)"
    [ -z "$warnings" ] || fail "groff warns about the man page: $warnings"
fi
echo "install layout ok"
