#!/usr/bin/env bash
# Installs the Debian package into a fresh Debian 12 root, as a user would with apt-get, and checks
# that the converter runs, the window starts, and a desktop finds the program's entry and icon.
# Slow (it downloads a base system and the program's dependencies), so not part of the tests.
#
# Usage (as root): bash tools/check-deb.sh [PACKAGE.deb]
#   PACKAGE.deb defaults to the newest build/tessaline_*.deb (made by `cpack -G DEB` in build/).
#   The base system is made once with debootstrap in $TESSALINE_DEB_BASE (default
#   /var/tmp/tessaline-bookworm-base) and never changed; every check runs in a copy of it that is
#   removed afterwards. Remove the base folder to start from a new download.
set -euo pipefail
cd "$(dirname "$0")/.."

package=${1:-$(ls -t build/tessaline_*.deb 2>/dev/null | head -n 1)}
[ -n "$package" ] && [ -f "$package" ] || { echo "no package: run 'cpack -G DEB' in build/ first" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "debootstrap and chroot need root" >&2; exit 2; }
base=${TESSALINE_DEB_BASE:-/var/tmp/tessaline-bookworm-base}
mirror=${TESSALINE_DEB_MIRROR:-http://deb.debian.org/debian}

if [ ! -f "$base/etc/debian_version" ]; then
  command -v debootstrap >/dev/null || apt-get install -y --no-install-recommends debootstrap
  echo "Making a Debian 12 base system in $base (takes a while)"
  debootstrap --variant=minbase bookworm "$base" "$mirror"
fi

root=$(mktemp -d /var/tmp/tessaline-deb-check-XXXXXX)
cleanup() {
  umount "$root/proc" 2>/dev/null || true
  umount "$root/dev" 2>/dev/null || true
  # Never reach through a mount that failed to come off.
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT

cp -a "$base/." "$root/"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$package" "$root/tmp/"

# Runs in the new root: what a user types, then what a desktop looks for.
cat > "$root/tmp/check.sh" <<'CHECK'
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8
apt-get update -q
apt-get install -y -q ./tmp/tessaline_*.deb

echo "== tessaline-convert --help"
tessaline-convert --help | head -n 3
printf 'first line\r\nsecond line.\r\n' > /tmp/episode.txt
tessaline-convert /tmp/episode.txt -o /tmp/episode.out.txt
echo "converted: $(od -c /tmp/episode.out.txt | head -n 2 | tr -s ' ')"

mkdir -p /tmp/novel/extra && cp /tmp/episode.txt /tmp/novel/1.txt && cp /tmp/episode.txt /tmp/novel/extra/2.TXT
tessaline-convert -r /tmp/novel --out-dir /tmp/tidy --jobs 2
[ -f /tmp/tidy/novel/1.txt ] && [ -f /tmp/tidy/novel/extra/2.TXT ] || { echo "the folder was not converted"; exit 1; }

echo "== Qt's Korean texts"
ls /usr/share/qt6/translations/qtbase_ko.qm

echo "== shared libraries"
if ldd /usr/bin/tessaline /usr/bin/tessaline-convert | grep 'not found'; then exit 1; fi

echo "== the window starts (off screen, stopped after 3 seconds)"
set +e
XDG_RUNTIME_DIR=$(mktemp -d) QT_QPA_PLATFORM=offscreen timeout 3 tessaline
status=$?
set -e
[ $status -eq 124 ] || { echo "tessaline ended by itself with status $status"; exit 1; }

echo "== the desktop's view: menu entry, 'Open with' for text files, icon"
# What a desktop brings and the package does not: the menu database and the icon theme's index.
apt-get install -y -q --no-install-recommends desktop-file-utils hicolor-icon-theme
entry=
for dir in /usr/local/share /usr/share; do
  [ -f "$dir/applications/org.tessaline.Tessaline.desktop" ] && entry=$dir/applications/org.tessaline.Tessaline.desktop && break
done
[ -n "$entry" ] || { echo "no desktop entry in the data folders"; exit 1; }
desktop-file-validate "$entry"
program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
command -v "$program" >/dev/null || { echo "Exec=$program is not on the PATH"; exit 1; }
grep -q '^text/plain=.*org\.tessaline\.Tessaline\.desktop' /usr/share/applications/mimeinfo.cache \
  || { echo "the menu database does not offer the program for text/plain"; exit 1; }
echo "entry: $entry (Exec $program, offered for text/plain)"

icon=$(sed -n 's/^Icon=//p' "$entry")
theme=/usr/share/icons/hicolor
directories=$(sed -n 's/^Directories=//p' "$theme/index.theme" | tr ',' '\n')
found=0
for file in "$theme"/*/apps/"$icon".png "$theme"/*/apps/"$icon".svg; do
  [ -f "$file" ] || continue
  directory=${file#"$theme"/}
  directory=${directory%/*}
  # The theme looks only in the folders its index lists.
  grep -qx "$directory" <<< "$directories" || { echo "$directory is not a folder of the hicolor theme"; exit 1; }
  found=$((found + 1))
done
[ $found -gt 0 ] || { echo "no icon named $icon in the hicolor theme"; exit 1; }
echo "icon: $icon in $found folders of the hicolor theme"
echo "package checked"
CHECK

chroot "$root" /bin/bash /tmp/check.sh
