#!/usr/bin/env bash
# Reads every #include under src/ and fails when one runs upward through the layers, when two
# folders include each other (directly or round a longer circle), or when a library's headers are
# included outside the one folder that wraps it. Usage: check_include_layers.sh SRC_DIR
#
# The layers, top to bottom; a folder may include its own layer's folders and every layer below:
#   game -> {menus, editors, characters, weapons, cutscene, world} -> app
#        -> {gui, physics, render, input, audio} -> platform -> core
set -uo pipefail
src=${1:?usage: $0 SRC_DIR}
cd "$src" || exit 2

declare -A rank=(
  [game]=5
  [menus]=4 [editors]=4 [characters]=4 [weapons]=4 [cutscene]=4 [world]=4
  [app]=3
  [gui]=2 [physics]=2 [render]=2 [input]=2 [audio]=2
  [platform]=1
  [core]=0
)
# Library headers and the one folder that may include them.
wrapped=(
  'SDL[^/]*\.h|SDL2/|GL/|EGL/|AL/|gtk/|gdk/|glib|stb_'=platform
  'box2d/'=physics
)

failures=0
fail() { echo "$*"; failures=$((failures + 1)); }
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

while IFS= read -r -d '' file; do
  from=${file%%/*}
  if [[ -z ${rank[$from]+set} ]]; then
    fail "$file: the folder '$from' has no layer; add it to this script's table"
    continue
  fi
  while IFS= read -r line; do
    if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^/\"]+)/[^\"]*\" ]]; then
      to=${BASH_REMATCH[1]}
      if [[ -z ${rank[$to]+set} ]]; then
        fail "$file: includes from '$to', which is no folder of src/"
      elif ((rank[$to] > rank[$from])); then
        fail "$file: '$from' includes '$to', a layer above it: $line"
      elif [[ $to != "$from" ]]; then
        echo "$from $to" >>"$edges"
      fi
    fi
    if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*[\<\"]([^\>\"]+)[\>\"] ]]; then
      header=${BASH_REMATCH[1]}
      for rule in "${wrapped[@]}"; do
        pattern=${rule%=*}
        owner=${rule##*=}
        if [[ $header =~ ^($pattern) && $from != "$owner" ]]; then
          fail "$file: includes the library header <$header>, which only $owner/ may include"
        fi
      done
    fi
  done <"$file"
done < <(find . -mindepth 2 -type f \( -name '*.h' -o -name '*.cpp' \) -printf '%P\0' | sort -z)

# Folders of one layer may use each other, but never both ways: tsort finds any circle.
if ! cycle=$(sort -u "$edges" | tsort 2>&1 >/dev/null) || [[ -n $cycle ]]; then
  fail "folders include each other in a circle:"$'\n'"$cycle"
fi

if ((failures)); then
  echo "$failures include(s) break the layers"
  exit 1
fi
echo "includes follow the layers ($(sort -u "$edges" | wc -l) folder arrows, all downward or sideways)"
