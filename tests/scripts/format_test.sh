#!/usr/bin/env bash
# scripts/format on a small tree of its own: --check fails on a misformatted source and names it, a format run
# fixes it, a second run changes nothing, and --check then passes.
set -euo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/src"
cp "$root/scripts/format" "$work/scripts/format"
cp "$root/.clang-format" "$work/.clang-format"
cd "$work"
git init -q .
printf 'int  add( int a,int b ){return a+b;}\n' > src/bad.cpp
printf 'int one() {\n    return 1;\n}\n' > src/good.cpp
git add -A

if out=$(scripts/format --check 2>&1); then echo "FAIL: --check passed a misformatted file"; exit 1; fi
grep -q 'src/bad.cpp' <<<"$out" || { echo "FAIL: --check did not name src/bad.cpp: $out"; exit 1; }
grep -q 'src/good.cpp' <<<"$out" && { echo "FAIL: --check named a formatted file: $out"; exit 1; }

scripts/format
first=$(sha256sum src/*.cpp)
scripts/format
[ "$first" = "$(sha256sum src/*.cpp)" ] || { echo "FAIL: a second format run changed the tree"; exit 1; }
scripts/format --check || { echo "FAIL: --check failed after formatting"; exit 1; }
echo "1 passed, 0 failed"
