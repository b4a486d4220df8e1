#!/usr/bin/env bash
# The build's progress filter writes each step line before the next one comes in, and names the
# module and batch of each unity step. Usage: build_progress_test.sh FILTER
set -euo pipefail
filter="$1"
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
mkdir -p "$build/CMakeFiles/qx_posting.dir/Unity" "$build/tests/CMakeFiles/test_posting.dir/Unity"
touch "$build/CMakeFiles/qx_posting.dir/Unity/unity_"{0,1,2,3}_cxx.cxx "$build/tests/CMakeFiles/test_posting.dir/Unity/unity_"{0,1}_cxx.cxx

coproc progress { "$filter" "$build"; }
# Bash unsets the coprocess's variables once it has ended; keep what is needed of them.
progress_pid=$progress_PID
progress_in=${progress[1]}
progress_out=${progress[0]}
failures=0
step() {
  local input="$1" expected="$2" got=""
  printf '%s\n' "$input" >&"$progress_in"
  # The line must come out while the filter still waits for more input.
  if ! IFS= read -r -t 10 got <&"$progress_out"; then
    echo "FAIL: nothing came out for: $input"
    failures=$((failures + 1))
  elif [ "$got" != "$expected" ]; then
    printf 'FAIL: %s\n  expected: %s\n  got:      %s\n' "$input" "$expected" "$got"
    failures=$((failures + 1))
  fi
}

step '@@ 42%|147|349|310.5|Building CXX object CMakeFiles/qx_posting.dir/Unity/unity_1_cxx.cxx.o|' \
     '[ 42%] 147 of 349 steps, 5m10s: compiling posting (batch 2 of 4)'
step '@@ 43%|148|349|311.9|Building CXX object CMakeFiles/quillax.dir/src/app/main.cpp.o|' \
     '[ 43%] 148 of 349 steps, 5m11s: compiling src/app/main.cpp'
step '@@  1%|2|349|0.4|Automatic MOC and UIC for target qx_suite|' \
     '[  1%] 2 of 349 steps, 0m00s: generating the Qt code of suite'
step '@@  2%|3|349|0.6|Automatic MOC for target qx_posting|' \
     '[  2%] 3 of 349 steps, 0m00s: generating the Qt code of posting'
step '@@ 98%|347|349|904.1|cd /src/build && /usr/bin/cmake -E copy_directory /src/Reports /src/build/Reports|' \
     '[ 98%] 347 of 349 steps, 15m04s: copying the report definitions'
step '@@ 99%|348|349|905.0|Linking CXX executable quillax|' \
     '[ 99%] 348 of 349 steps, 15m05s: linking quillax'
step '@@ 50%|175|349|400.0|Building CXX object tests/CMakeFiles/test_posting.dir/Unity/unity_1_cxx.cxx.o|' \
     '[ 50%] 175 of 349 steps, 6m40s: compiling the tests of posting (batch 2 of 2)'
step '@@  3%|9|349|12.0|Building CXX object CMakeFiles/qx_hospitaldb_objs.dir/cmake_pch.hxx.gch|' \
     '[  3%] 9 of 349 steps, 0m12s: precompiling the headers of hospitaldb'
step '@@  4%|12|349|20.0|Building CXX object tests/CMakeFiles/test_posting.dir/test_posting_autogen/mocs_compilation.cpp.o|' \
     '[  4%] 12 of 349 steps, 0m20s: compiling the Qt code of the tests of posting'
step 'FAILED: CMakeFiles/qx_posting.dir/Unity/unity_1_cxx.cxx.o' \
     'FAILED: CMakeFiles/qx_posting.dir/Unity/unity_1_cxx.cxx.o'

exec {progress_in}>&-
# A build that compiled something does not call itself up to date.
if IFS= read -r -t 10 got <&"$progress_out"; then
  echo "FAIL: after the last step came: $got"
  failures=$((failures + 1))
fi
wait "$progress_pid" 2>/dev/null || true

# With nothing to compile only the report definitions are copied: the build says it is up to date.
expected=$'[100%] 1 of 1 steps, 0m00s: copying the report definitions\nQuillax: the build is up to date'
got=$(printf '%s\n' '@@100%|1|1|0.1|cd /src/build && /usr/bin/cmake -E copy_directory /src/Reports /src/build/Reports|' |
  "$filter" "$build")
if [ "$got" != "$expected" ]; then
  printf 'FAIL: nothing to build\n  expected: %s\n  got:      %s\n' "$expected" "$got"
  failures=$((failures + 1))
fi
# Nor does the look for new source files that starts every build.
expected=$'[  0%] 0 of 2 steps, 0m00s: looking for new source files\n[100%] 1 of 1 steps, 0m00s: copying the report definitions\nQuillax: the build is up to date'
got=$(printf '%s\n' '@@  0%|0|2|0.0|Re-checking globbed directories...|' 'ninja: no work to do.' \
  '@@100%|1|1|0.1|cd /src/build && /usr/bin/cmake -E copy_directory /src/Reports /src/build/Reports|' | "$filter" "$build")
if [ "$got" != "$expected" ]; then
  printf 'FAIL: looked for new files only\n  expected: %s\n  got:      %s\n' "$expected" "$got"
  failures=$((failures + 1))
fi
got=$(printf '%s\n' 'ninja: no work to do.' | "$filter" "$build")
[ "$got" = "Quillax: the build is up to date" ] || { echo "FAIL: no work to do gave: $got"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] && echo "build progress: every line came out at once" || exit 1
