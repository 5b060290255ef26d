#!/usr/bin/env bash
# What a machine meets first: scripts/deps without apt-get looks for what it needs and
# names what is missing, an npm package for another node is an error, and the programs
# configure without the tests' libraries.
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)

fail() {
  echo "first run test: $*" >&2
  exit 1
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A system without Debian's package tools: every other command of this one.
mkdir "$scratch/bin"
for program in /usr/bin/* /usr/sbin/*; do
  case ${program##*/} in
    apt-get | dpkg-query) ;;
    *) ln -sf "$program" "$scratch/bin/${program##*/}" ;;
  esac
done
PATH=$scratch/bin "$source/scripts/deps" build >"$scratch/out" 2>&1 ||
  fail "scripts/deps build stopped with all it needs at hand: $(cat "$scratch/out")"
rm "$scratch/bin/cmake" "$scratch/bin/xdotool"
code=0
PATH=$scratch/bin "$source/scripts/deps" build >"$scratch/out" 2>&1 || code=$?
[ "$code" -eq 1 ] && grep -qx '  cmake' "$scratch/out" ||
  fail "scripts/deps build without cmake ended with $code: $(cat "$scratch/out")"
code=0
PATH=$scratch/bin "$source/scripts/deps" test >"$scratch/out" 2>&1 || code=$?
[ "$code" -eq 1 ] && grep -q '^  cmake .*xdotool' "$scratch/out" ||
  fail "scripts/deps test without cmake and xdotool ended with $code: $(cat "$scratch/out")"

# A locked npm package whose engines do not take this node stops the install, under the
# project's own npm settings, rather than warning and failing later in a browser test.
mkdir -p "$scratch/npm/newer"
echo '{"name": "newer", "version": "1.0.0", "engines": {"node": ">=999"}}' >"$scratch/npm/newer/package.json"
(cd "$scratch/npm/newer" && npm pack --silent >/dev/null)
echo '{"name": "t", "version": "1.0.0", "private": true, "dependencies": {"newer": "file:newer/newer-1.0.0.tgz"}}' \
  >"$scratch/npm/package.json"
(cd "$scratch/npm" && npm install --package-lock-only --offline --no-audit --no-fund >/dev/null 2>&1) ||
  fail "npm could not lock the test's package"
cp "$source/.npmrc" "$scratch/npm/"
code=0
(cd "$scratch/npm" && npm ci --offline --no-audit --no-fund) >"$scratch/out" 2>&1 || code=$?
[ "$code" -ne 0 ] && grep -q EBADENGINE "$scratch/out" ||
  fail "npm ci took a package that wants node >= 999 (exit code $code): $(cat "$scratch/out")"

# The programs alone need neither GTest, nor Google Benchmark, nor node.
cmake -S "$source" -B "$scratch/build" -G Ninja -DZYLK3_TESTS=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  -DNODE=/nonexistent >"$scratch/configure" 2>&1 ||
  fail "the programs do not configure without the tests: $(tail -n 20 "$scratch/configure")"
for program in zylk3 zylk3tool; do
  ninja -C "$scratch/build" -t query "$program" >/dev/null 2>&1 || fail "$program is not configured"
done
! ninja -C "$scratch/build" -t query editor_tests >/dev/null 2>&1 ||
  fail "the tests are configured with ZYLK3_TESTS=OFF"
echo "first run: scripts/deps and the programs alone hold"
