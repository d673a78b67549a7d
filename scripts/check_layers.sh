#!/bin/sh
# The layers' rule of dependency, read from the include lines of the sources:
# platform/ includes nothing else of ours, common/ only the platform, each
# edition the platform, common/ and its own folder and never the other
# edition's. The tools take the platform, common/ and their own folder: what
# netvstool and netpilot must agree on with the game they drive ("netvs.dat",
# the battle's stream, the code points) lives in common/ too.
# An include is judged by the file it names: a path with "." or ".." in it is
# resolved from the including file's folder (where the compiler looks first
# for a quoted include), or from the tree's root when it begins with one of
# our top folders (the include path); "../../virelquand4/x.h" counts as
# virelquand4/x.h.
# Usage: check_layers.sh [source tree]; prints each include that breaks it.
set -u
root=${1:-.}
status=0

ours() {
  case $1 in
    platform | common | virelquand | virelquand4 | tools | demo | tests | benchmarks) return 0 ;;
  esac
  return 1
}

# Every include in <folder> that names a file of our tree, one per line as
# "file:line:path", the path from the tree's root.
includes() {
  grep -rnE --include='*.h' --include='*.hpp' --include='*.inl' --include='*.cpp' --include='*.c' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]+[">]' "$root/$1" |
    sed -E 's/^([^:]*):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]+)[">].*/\1:\2:\3/' |
    while IFS=: read -r file line path; do
      case /$path/ in
        */./* | */../*)
          if ours "${path%%/*}"; then
            base=$root
          else
            base=$(dirname "$file")
          fi
          path=$(realpath -ms --relative-to="$root" "$base/$path")
          ;;
      esac
      ours "${path%%/*}" && printf '%s:%s:%s\n' "$file" "$line" "$path"
    done
}

check() {  # <folder> <what it may include, an extended regular expression>
  folder=$1
  allowed=$2
  bad=$(includes "$folder" | grep -vE "^[^:]*:[0-9]+:($allowed)")
  if [ -n "$bad" ]; then
    printf '%s/ may include only %s; it includes:\n%s\n' "$folder" "$allowed" "$bad"
    status=1
  fi
}

check platform 'platform/'
check common 'platform/|common/'
check virelquand4 'platform/|common/|virelquand4/'
check virelquand 'platform/|common/|virelquand/'
check tools 'platform/|common/|tools/'
[ $status -eq 0 ] && echo "every include keeps to the layers' rule"
exit $status
