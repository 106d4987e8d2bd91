#!/usr/bin/env bash
# Installs the build into a temporary prefix, compares what lands there with what an installed
# copy must hold, and has the desktop's own validators check the desktop entry and metainfo.
# Usage: install_check.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/tessaline-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

id=org.tessaline.Tessaline
expected=(
  bin/tessaline
  bin/tessaline-convert
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/man/man1/tessaline-convert.1.gz
  share/man/man1/tessaline.1.gz
  share/doc/tessaline/copyright
  share/doc/tessaline/changelog.Debian.gz
  share/locale/ko/LC_MESSAGES/tessaline-convert.mo
  share/icons/hicolor/scalable/apps/$id.svg
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done

actual=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
wanted=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
if [ "$actual" != "$wanted" ]; then
  echo "installed files differ from the expected list:"
  diff <(echo "$wanted") <(echo "$actual") || true
  exit 1
fi

for program in tessaline tessaline-convert; do
  [ -x "$prefix/bin/$program" ] || { echo "bin/$program is not executable"; exit 1; }
done
for size in 16 48 256; do
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png")
  width=$(( (w1 << 24) | (w2 << 16) | (w3 << 8) | w4 )) height=$(( (h1 << 24) | (h2 << 16) | (h3 << 8) | h4 ))
  [ "$width x $height" = "$size x $size" ] || { echo "the ${size}x${size} icon is $width x $height"; exit 1; }
done
zcat "$prefix/share/man/man1/tessaline-convert.1.gz" | grep -q '^\.TH TESSALINE-CONVERT 1'
# The installed converter finds its Korean catalogue below its own prefix.
LANGUAGE=ko LC_ALL=C.UTF-8 "$prefix/bin/tessaline-convert" --help | grep '^사용법:' >/dev/null \
  || { echo "the installed converter does not find its Korean catalogue"; exit 1; }

desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
# The tree check also finds the desktop entry the metainfo names.
appstreamcli validate-tree --no-net "$prefix"
echo "installed copy in order"
