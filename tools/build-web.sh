#!/usr/bin/env bash
# Builds the browser page with Debian's emscripten: build-web/tessaline.html, the page as one
# file, and build-web/site/, the page as an installable app for a web server.
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's emscripten finds its JavaScript optimiser's modules there.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# The engine deflates books with the libdeflate the converter links, built from Debian's source
# package of the same version (apt needs deb-src lines: tools/install-packages.sh test adds them).
version=$(dpkg-query -W -f='${Version}' libdeflate-dev)
source_dir=$PWD/build-web/libdeflate-$version
if [ ! -f "$source_dir/unpacked" ]; then
  rm -rf "$source_dir"
  mkdir -p "$source_dir"
  if ! (cd "$source_dir" && apt-get source --only-source "libdeflate=$version" >fetch.log 2>&1); then
    cat "$source_dir/fetch.log" >&2
    echo "Cannot fetch libdeflate's source package; run tools/install-packages.sh test" >&2
    exit 1
  fi
  touch "$source_dir/unpacked"
fi
upstream=${version#*:}
upstream=${upstream%-*}

libdeflate=-DTESSALINE_LIBDEFLATE_SOURCE="$source_dir/libdeflate-$upstream"
if [ -f build-web/build.ninja ]; then
  cmake -B build-web "$libdeflate" >/dev/null
else
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSALINE_BUILD_TESTS=OFF \
    -DTESSALINE_BUILD_BENCH=OFF "$libdeflate"
fi
cmake --build build-web -j"${TESSALINE_JOBS:-1}" "$@"
