#!/usr/bin/env bash
# Each folder of src/ includes only itself and the folders listed before it
# in the layer list at the top of src/main/game.h. Prints every include that
# runs back up, and fails on any.
#   layers_test.sh SRC_DIR
set -euo pipefail
src="$1"
mapfile -t order < <(sed -n '/^\/\/ Which folder may include which/,/^\/\/ *$/p' "$src/main/game.h" |
  sed -n 's|^//   \([a-z_]*\)/ .*|\1|p')
[ "${#order[@]}" -ge 2 ] || { echo "no layer list found in $src/main/game.h"; exit 1; }
declare -A rank
for i in "${!order[@]}"; do rank[${order[$i]}]=$i; done
status=0
for dir in "$src"/*/; do
  folder="$(basename "$dir")"
  if [ -z "${rank[$folder]+x}" ]; then
    echo "src/$folder/ is not in the layer list"; status=1; continue
  fi
  while IFS=: read -r file line text; do
    target="$(sed -n 's|^#include "\([a-z_]*\)/.*|\1|p' <<<"$text")"
    [ -n "$target" ] || continue
    if [ -z "${rank[$target]+x}" ]; then
      echo "${file#"$src"/}:$line includes $target/, which is not a layer"; status=1
    elif [ "${rank[$target]}" -gt "${rank[$folder]}" ]; then
      echo "${file#"$src"/}:$line: $folder/ includes $target/, a layer above it"; status=1
    fi
  done < <(grep -Hn '^#include "' "$dir"* || true)
done
[ $status -eq 0 ] && echo "layers: ${order[*]}: no include runs back up"
exit $status
