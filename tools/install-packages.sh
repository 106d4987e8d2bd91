#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need; quick when they are there.
set -euo pipefail

packages=(
  g++ clang-14 cmake ninja-build libgtest-dev
  qt6-base-dev qt6-translations-l10n fonts-nanum
  xvfb xauth x11-utils xdotool
  librsvg2-bin desktop-file-utils appstream lintian
  python3
  libzip-dev pkgconf epubcheck default-jre-headless
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
