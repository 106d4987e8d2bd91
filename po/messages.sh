#!/usr/bin/env bash
# Writes the template of the converter's catalogue: every text marked in the sources that the
# converter is built from (Tr, TrFill, TrCount, TESSALINE_N_, and the forms of its errors).
#   messages.sh SOURCE_DIR OUT.pot
set -euo pipefail
source_dir=$1 out=$2
cd "$source_dir"
# The folders whose errors reach the converter's user: one more here when it links another.
files=$(ls cli/*.cpp system/*.cpp textfile/*.cpp paths/*.cpp books/*.cpp | LC_ALL=C sort)
# shellcheck disable=SC2086 # one word a file
xgettext --language=C++ --from-code=UTF-8 --no-wrap --sort-by-file --add-comments=TRANSLATORS: \
  --keyword= --keyword=Tr --keyword=TrFill:1 --keyword=TrCount:1,2 --keyword=TESSALINE_N_ \
  --keyword=AppError:1 --keyword=UsageError:1 \
  --package-name=tessaline-convert --output="$out" $files
