#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need; quick when they are there.
set -euo pipefail

packages=(
  g++ clang-14 libclang-rt-14-dev cmake ninja-build libgtest-dev
  qt6-base-dev qt6-translations-l10n fonts-nanum
  xvfb xauth x11-utils xdotool
  librsvg2-bin desktop-file-utils appstream lintian
  gettext locales
  python3
  libzip-dev libdeflate-dev zlib1g-dev pkgconf epubcheck default-jdk-headless
  emscripten chromium
)
# Node and npm drive the browser page's test; a Node installed otherwise brings its own npm.
command -v npm >/dev/null || packages+=(nodejs npm)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The converter's tests speak to it under a Korean locale, as a Korean user's session does.
if ! locale -a 2>/dev/null | grep -ix 'ko_KR\.utf-\?8' >/dev/null; then
  echo "Making the locale ko_KR.UTF-8"
  [ -f /etc/locale.gen ] && "${as_root[@]}" sed -i 's/^# *\(ko_KR\.UTF-8 UTF-8\)$/\1/' /etc/locale.gen
  grep -qx 'ko_KR\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'ko_KR.UTF-8 UTF-8' | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
  "${as_root[@]}" locale-gen
fi
