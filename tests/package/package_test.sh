#!/bin/sh
# The release artefacts as players get them. tools/package builds them from this tree; the
# Debian package holds what it should, depends on Qt's libraries and platform plugins,
# recommends qt6-wayland and passes lintian without errors; the zip holds a stripped
# reelwright.exe with its icon, version information and manifest, and the text for Windows
# players; a staged `cmake --install` into a DESTDIR with blanks lists every file it wrote;
# then the package is installed with apt-get, the installed program is run
# (installed_program.sh, in a private network namespace) and the package is purged again.
# Changes the system: run it on a machine made for testing (tools/bootstrap test does).
# Usage: tests/package/package_test.sh
set -eu
cd "$(dirname "$0")/../.."

fail() {
  echo "package_test: FAILED: $*" >&2
  exit 1
}
need() {
  command -v "$1" >/dev/null 2>&1 || fail "$1 is missing: install the Debian package $2"
}
need lintian lintian
need unzip unzip
need x86_64-w64-mingw32-objdump binutils-mingw-w64-x86-64
as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

work=$(mktemp -d)
installed=""
cleanup() {
  [ -z "$installed" ] || as_root apt-get purge -y -qq reelwright >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

tools/package
version=$(sed -n 's/^project(Reelwright VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
deb=$PWD/build/package/reelwright_${version}_amd64.deb
zip=$PWD/build/package/reelwright-${version}-windows-x64.zip
[ -f "$deb" ] && [ -f "$zip" ] || fail "tools/package made no $deb and $zip"

# The Debian package.
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' | grep -v '/$' | sort >"$work/files"
cat >"$work/expected" <<EOF
/usr/bin/reelwright
/usr/bin/rlwt-console
/usr/share/applications/reelwright.desktop
/usr/share/doc/reelwright/README.md
/usr/share/doc/reelwright/changelog.gz
/usr/share/doc/reelwright/copyright
/usr/share/icons/hicolor/16x16/apps/reelwright.png
/usr/share/icons/hicolor/256x256/apps/reelwright.png
/usr/share/icons/hicolor/32x32/apps/reelwright.png
/usr/share/icons/hicolor/48x48/apps/reelwright.png
/usr/share/icons/hicolor/scalable/apps/reelwright.svg
EOF
cmp -s "$work/files" "$work/expected" ||
  fail "the package holds other files than expected: $(diff "$work/expected" "$work/files")"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6 qt6-qpa-plugins; do
  case ", $depends," in *", $package "* | *", $package,"*) ;; *) fail "Depends lacks $package: $depends" ;; esac
done
[ "$(dpkg-deb -f "$deb" Recommends)" = qt6-wayland ] || fail "qt6-wayland is not recommended"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/reelwright.desktop |
  grep -qx 'Exec="/usr/bin/reelwright"' || fail "the desktop entry does not start /usr/bin/reelwright"
lintian --fail-on error "$deb" >"$work/lintian" 2>&1 || fail "lintian: $(cat "$work/lintian")"

# The zip for Windows players.
unzip -Z1 "$zip" | sort >"$work/zipped"
printf '%s\n' "reelwright-$version-windows-x64/README.txt" \
  "reelwright-$version-windows-x64/reelwright.exe" >"$work/expected"
cmp -s "$work/zipped" "$work/expected" || fail "the zip holds: $(cat "$work/zipped")"
unzip -q -d "$work/zip" "$zip"
exe=$work/zip/reelwright-$version-windows-x64/reelwright.exe
x86_64-w64-mingw32-objdump -h "$exe" | grep -q '\.debug' && fail "reelwright.exe is not stripped"
# Resource types at the top of the resource tree: 3 an icon, 0x10 version information,
# 0x18 the manifest.
resources=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^0[0-9a-f][0-9a-f]   Entry: ID: \(0x[0-9a-f]*\),.*/\1/p')
for type in 0x000003 0x000010 0x000018; do
  echo "$resources" | grep -qx "$type" || fail "reelwright.exe has no resource of type $type"
done
x86_64-w64-mingw32-strings -el "$exe" >"$work/texts"
for pair in "ProductName Reelwright" "ProductVersion $version" "FileVersion $version"; do
  grep -A1 -x "${pair%% *}" "$work/texts" | grep -qx "${pair#* }" ||
    fail "reelwright.exe's version information lacks $pair"
done

# A staged install from the source build: every file under DESTDIR and in the manifest.
stage="$work/stage with blanks"
DESTDIR=$stage cmake --install build/package/linux --prefix "/opt/reel wright" >/dev/null
(cd "$stage" && find . -type f | sed 's|^\.||' | sort) >"$work/staged"
sort build/package/linux/install_manifest.txt >"$work/manifest"
cmp -s "$work/staged" "$work/manifest" ||
  fail "the staged files and install_manifest.txt differ: $(diff "$work/manifest" "$work/staged")"
grep -qx 'Exec="/opt/reel wright/bin/reelwright"' "$stage/opt/reel wright/share/applications/reelwright.desktop" ||
  fail "the staged desktop entry does not quote Exec"

# Installed, run, purged.
DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq "$deb" >"$work/apt" 2>&1 ||
  fail "apt-get install $deb: $(cat "$work/apt")"
installed=yes
tools/in-netns sh tests/package/installed_program.sh "$version"
DEBIAN_FRONTEND=noninteractive as_root apt-get purge -y -qq reelwright >"$work/apt" 2>&1 ||
  fail "apt-get purge reelwright: $(cat "$work/apt")"
installed=""
[ ! -e /usr/bin/reelwright ] && [ ! -e /usr/share/applications/reelwright.desktop ] ||
  fail "the purge left files behind"
echo "package_test: passed"
