#!/bin/sh
# The layers' rule of dependency, read from the include lines of the sources:
# platform/ includes nothing else of ours, common/ only the platform, each
# edition the platform, common/ and its own folder and never the other
# edition's. The tools take the platform, common/ and their own folder: what
# netvstool and netpilot must agree on with the game they drive ("netvs.dat",
# the battle's stream, the code points) lives in common/ too.
# Usage: check_layers.sh [source tree]; prints each include that breaks it.
set -u
root=${1:-.}
ours='platform|common|virelquand|virelquand4|tools|demo|tests|benchmarks'
status=0

check() {  # <folder> <what it may include, an extended regular expression>
  folder=$1
  allowed=$2
  bad=$(grep -rnE --include='*.h' --include='*.hpp' --include='*.inl' --include='*.cpp' --include='*.c' \
          "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($ours)/" "$root/$folder" |
        grep -vE "#[[:space:]]*include[[:space:]]*[\"<]($allowed)")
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
