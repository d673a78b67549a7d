#!/bin/sh
# The layer check on a small tree with one include planted at a time: each
# line below is what the check must answer (pass or fail), the file the
# include is planted in and the include line.
# Usage: check_layers_test.sh <check_layers.sh>
set -u
check=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

while IFS='|' read -r expect file include; do
  [ -z "$expect" ] && continue
  tree=$tmp/tree
  rm -rf "$tree"
  for f in platform/core/p.h common/core/c.h virelquand/engine/e.h virelquand/game/net/n.h \
           virelquand4/engine/x.h tools/netvstool/t.h; do
    mkdir -p "$tree/$(dirname "$f")"
    : >"$tree/$f"
  done
  mkdir -p "$tree/$(dirname "$file")"
  printf '%s\n' "$include" >>"$tree/$file"
  if sh "$check" "$tree" >/dev/null 2>&1; then got=pass; else got=fail; fi
  if [ "$got" != "$expect" ]; then
    echo "$file with $include: expected $expect, got $got"
    failures=$((failures + 1))
  fi
done <<'CASES'
pass|virelquand/game/a.cpp|#include "virelquand/engine/e.h"
pass|virelquand/game/a.cpp|#include "common/core/c.h"
pass|virelquand/game/a.cpp|#include <vector>
pass|virelquand/game/a.cpp|#include "./n.h"
pass|virelquand/game/a.cpp|#include "../engine/e.h"
pass|virelquand/game/a.cpp|#include "../../common/core/c.h"
pass|tools/netvstool/a.cpp|#include "../../platform/core/p.h"
pass|common/core/a.cpp|#include "platform/core/p.h"
fail|virelquand/game/a.cpp|#include "virelquand4/engine/x.h"
fail|virelquand/game/a.cpp|#include "../../virelquand4/engine/x.h"
fail|virelquand/game/sub/a.cpp|#include "../../../virelquand4/engine/x.h"
fail|virelquand/game/a.cpp|  #  include "./../../virelquand4/engine/x.h"
fail|virelquand/game/a.cpp|#include "virelquand/../virelquand4/engine/x.h"
fail|virelquand4/engine/a.cpp|#include "../../virelquand/engine/e.h"
fail|common/core/a.cpp|#include "../../virelquand/engine/e.h"
fail|common/core/a.cpp|#include "virelquand/engine/e.h"
fail|platform/core/a.cpp|#include "../../common/core/c.h"
fail|platform/core/a.cpp|#include "common/core/c.h"
fail|tools/netvstool/a.cpp|#include "virelquand/game/net/n.h"
fail|tools/netvstool/a.cpp|#include "../../virelquand/game/net/n.h"
CASES

[ $failures -eq 0 ] && echo "the layer check answers every planted include"
exit $((failures > 0))
