#!/usr/bin/env bash
# Makes the Debian package from the build and checks what a Debian system expects of it: the
# copyright file in the machine-readable format, a changelog for the package's version that is
# the same bytes on every build, a desktop entry that names the window's class; then lintian must
# report no error (without lintian the rest is checked and the test exits 77, skipped).
# Usage: package_check.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/tessaline-package-XXXXXX")
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >/dev/null
package=$(ls "$work"/tessaline_*.deb)
dpkg-deb -x "$package" "$work/root"
doc=$work/root/usr/share/doc/tessaline
entry=$work/root/usr/share/applications/org.tessaline.Tessaline.desktop
for file in "$doc/copyright" "$doc/changelog.Debian.gz" "$entry"; do
  [ -f "$file" ] || { echo "the package lacks ${file#"$work/root"}"; exit 1; }
done

head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  || { echo "the copyright file is not in the machine-readable format"; exit 1; }

version=$(dpkg-deb -f "$package" Version)
logged=$(zcat "$doc/changelog.Debian.gz" | sed -n '1s/^tessaline (\([^)]*\)).*/\1/p')
[ "$logged" = "$version" ] || { echo "the changelog's first entry is for '$logged', the package is $version"; exit 1; }
# A gzip header with no file name and no time: flags (byte 3) and the time (bytes 4 to 7) are 0.
read -r flags t1 t2 t3 t4 < <(od -An -tu1 -j3 -N5 "$doc/changelog.Debian.gz")
[ "$flags $t1 $t2 $t3 $t4" = "0 0 0 0 0" ] || { echo "changelog.Debian.gz carries a name or a time"; exit 1; }

grep -q '^StartupWMClass=.' "$entry" || { echo "the desktop entry has no StartupWMClass"; exit 1; }

if command -v lintian >/dev/null; then
  status=0
  report=$(lintian --fail-on error --info "$package" 2>&1) || status=$?
  # Root is warned against but allowed; everything else it says is shown.
  grep -v '^running with root privileges' <<<"$report" || true
  [ $status -eq 0 ] || { echo "lintian reports an error"; exit 1; }
else
  echo "package in order but for lintian: $(basename "$package")"
  echo "SKIPPED: lintian is not installed (apt-get install lintian)"
  exit 77
fi
echo "package in order: $(basename "$package")"
