#!/usr/bin/env bash
# Installs the Debian packages that are missing; quick when they are all there.
#   install-packages.sh run    what building and running the window and the converter need
#   install-packages.sh test   that, and what the tests, the fuzz targets and the browser page add
set -euo pipefail
what=${1:-}
case $what in
  run | test) ;;
  *) echo "usage: install-packages.sh run|test" >&2; exit 2 ;;
esac
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
update_lists=no

# Building and running: the compiler and build tools, Qt and its Korean texts, the Korean font,
# the e-book's ZIP libraries and its cover's rasteriser, msgfmt for the converter's catalogues, rsvg-convert for the icons.
packages=(
  g++ cmake ninja-build pkgconf
  qt6-base-dev qt6-translations-l10n fonts-nanum
  libzip-dev libdeflate-dev libstb-dev
  gettext librsvg2-bin
)
if [ "$what" = test ]; then
  packages+=(
    libgtest-dev zlib1g-dev python3 locales
    clang-14 libclang-rt-14-dev
    xvfb xauth x11-utils xdotool
    desktop-file-utils appstream lintian
    epubcheck default-jdk-headless
    emscripten chromium dpkg-dev
  )
  # Node and npm drive the browser page's test; a Node installed otherwise brings its own npm.
  command -v npm >/dev/null || packages+=(nodejs npm)
fi

# The page's engine is built with libdeflate from Debian's source package (tools/build-web.sh
# fetches it with apt-get source), which needs apt's source lists beside its package lists.
if [ "$what" = test ] && ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "Adding Debian's source lists"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    "${as_root[@]}" sed -i 's/^Types: deb$/Types: deb deb-src/' /etc/apt/sources.list.d/debian.sources
  else
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | "${as_root[@]}" tee -a /etc/apt/sources.list >/dev/null
  fi
  update_lists=yes
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  update_lists=yes
fi
[ "$update_lists" = no ] || "${as_root[@]}" apt-get update
if [ ${#missing[@]} -ne 0 ]; then
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The converter's tests speak to it under a Korean locale, as a Korean user's session does.
if [ "$what" = test ] && ! locale -a 2>/dev/null | grep -ix 'ko_KR\.utf-\?8' >/dev/null; then
  echo "Making the locale ko_KR.UTF-8"
  [ -f /etc/locale.gen ] && "${as_root[@]}" sed -i 's/^# *\(ko_KR\.UTF-8 UTF-8\)$/\1/' /etc/locale.gen
  grep -qx 'ko_KR\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'ko_KR.UTF-8 UTF-8' | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
  "${as_root[@]}" locale-gen
fi
