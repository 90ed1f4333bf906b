#!/usr/bin/env bash
# Builds the Debian package from the build, unpacks it into a scratch root and starts the
# installed program on a new folder: the folder is laid out from the installed files, which
# stay as they were installed. Ends with 77 (skipped) without cpack or dpkg-deb.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build="$1"
for tool in cpack dpkg-deb; do
  command -v "$tool" > /dev/null || { echo "$tool is missing: skipped"; exit 77; }
done
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$tmp/pkg" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip > "$tmp/cpack.log" 2>&1 \
  || { cat "$tmp/cpack.log"; fail "cpack"; }
deb="$(ls "$tmp"/pkg/omra_*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
for dep in libc6 libqt6core6 libqt6widgets6 libqt6printsupport6 libqt6qml6 libsodium qt6-qpa-plugins; do
  [[ "$depends" == *"$dep"* ]] || fail "Depends lacks $dep: $depends"
done
[ "$(dpkg-deb -f "$deb" Maintainer)" != "" ] || fail "no maintainer"
# Debian's own checks of a package, at the error and the warning level.
if command -v lintian > /dev/null; then
  lintian --fail-on error,warning "$deb" > "$tmp/lintian.log" 2>&1 || { cat "$tmp/lintian.log"; fail "lintian"; }
fi
root="$tmp/root"
dpkg-deb -x "$deb" "$root"

share="$root/usr/share"
for f in bin/omra share/omra/udaje.db0 share/omra/omra.db0 share/omra/dbf0/vykaz.db0 share/omra/tlac0/doklad_.xml \
         share/omra/layouts/doklad.xml share/omra/obr/note05.ico share/omra/verzia.DBF \
         share/applications/sk.omra.Omra.desktop share/metainfo/sk.omra.Omra.metainfo.xml \
         share/doc/omra/copyright share/doc/omra/changelog.gz \
         share/man/man1/omra.1.gz share/bash-completion/completions/omra; do
  [ -f "$root/usr/$f" ] || fail "the package lacks /usr/$f"
done
for size in 16 24 32 48 64 128 256; do
  png="$share/icons/hicolor/${size}x${size}/apps/omra.png"
  [ -f "$png" ] || fail "no icon of ${size}x${size}"
  # The PNG header's width and height.
  [ "$(od -An -tu4 --endian=big -j16 -N8 "$png" | tr -s ' ')" = " $size $size" ] || fail "$png is not ${size}x${size}"
done
# The release in the metadata and the changelog is the project's version, dated its first day.
version="$(dpkg-deb -f "$deb" Version)"
grep -q "<release version=\"$version\" date=\"${version%.*}-${version#*.}-01\"/>" "$share/metainfo/sk.omra.Omra.metainfo.xml" \
  || fail "AppStream release is not $version: $(grep '<release' "$share/metainfo/sk.omra.Omra.metainfo.xml")"
zcat "$share/doc/omra/changelog.gz" | head -1 | grep -q "^omra ($version) " || fail "changelog is not of $version"
grep -qx 'Exec=omra' "$share/applications/sk.omra.Omra.desktop" || fail "desktop entry without Exec=omra"
grep -qx 'Icon=omra' "$share/applications/sk.omra.Omra.desktop" || fail "desktop entry without Icon=omra"
grep -q 'GenericName=Peňažný denník' "$share/applications/sk.omra.Omra.desktop" || fail "desktop entry not in Slovak"
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$share/applications/sk.omra.Omra.desktop" || fail "desktop entry"
fi
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net --pedantic "$share/metainfo/sk.omra.Omra.metainfo.xml" > "$tmp/appstream.log" 2>&1 \
    || { cat "$tmp/appstream.log"; fail "AppStream metadata"; }
fi

# The installed program on a new folder, from a home of its own.
installed() { (cd "$tmp/home" && find "$root" -type f -printf '%P %s %T@\n' | sort); }
mkdir -p "$tmp/home"
before="$(installed)"
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" QT_QPA_PLATFORM=offscreen
(cd "$tmp/home" && "$root/usr/bin/omra" open --folder "$tmp/home/Omra") > "$tmp/open.log" 2>&1 \
  || { cat "$tmp/open.log"; fail "omra open --folder"; }
grep -q 'Bola vytvorená databáza roka' "$tmp/open.log" || { cat "$tmp/open.log"; fail "no year created"; }
folder="$tmp/home/Omra"
year="$(ls "$folder/DBF" | sed -n 's/^omra\([0-9]\{4\}\)\.dbf$/\1/p' | head -1)"
[ -n "$year" ] || fail "no year in DBF: $(ls "$folder/DBF")"
for f in DBF/udaje.dbf DBF/nast_zakl.dbf DBF/nast_obr.dbf DBF/nast_tlac.dbf DBF/vykaz.dbf "DBF/ucpok$year.dbf" \
         "DBF/nast$year.dbf" kontr.dbo PASSW.dbo omra1111.DBF ucpok1111.DBF nast1111.DBF; do
  [ -f "$folder/$f" ] || fail "the folder lacks $f"
done
for d in tlac zostavy zaloha; do
  [ -d "$folder/$d" ] || fail "the folder lacks $d/"
done
[ -z "$(cd "$folder" && ls -d ./*.db0 dbf0 tlac0 layouts obr verzia.* 2>/dev/null)" ] || fail "shipped files copied into the folder"

# A printout runs its installed layout on the folder; the check reads the folder's tables.
(cd "$tmp/home" && "$root/usr/bin/omra" print doklad --folder "$folder" --year "$year" --text doklad.txt) > "$tmp/print.log" 2>&1 \
  || { cat "$tmp/print.log"; fail "omra print --folder"; }
[ -s "$tmp/home/doklad.txt" ] || fail "no printout"
(cd "$tmp/home" && "$root/usr/bin/omra" check --folder "$folder") > "$tmp/check.log" 2>&1 || { cat "$tmp/check.log"; fail "omra check"; }
[ "$(installed)" = "$before" ] || fail "the installed files were changed"
[ ! -e "$XDG_CONFIG_HOME/Omra/omra.conf" ] || fail "--folder was remembered"
echo "package $(basename "$deb"): installed, laid out $folder with the year $year"
