#!/usr/bin/env bash
# Every text of the converter has a translation in every catalogue: a new message that nobody
# translated would show in English to a Korean user. `cmake --build build --target po-update`
# adds the new texts to po/*.po, untranslated, for a translator to fill.
#   catalogue_complete.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
template=$(mktemp "${TMPDIR:-/tmp}/tessaline-XXXXXX.pot")
trap 'rm -f "$template"' EXIT
bash "$source_dir/po/messages.sh" "$source_dir" "$template"
status=0
while read -r language; do
  [[ "$language" = \#* || -z "$language" ]] && continue
  # Fuzzy and untranslated entries count as missing.
  msgcmp "$source_dir/po/$language.po" "$template" || { echo "po/$language.po lacks translations"; status=1; }
done <"$source_dir/po/LINGUAS"
exit $status
