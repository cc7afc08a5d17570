#!/usr/bin/env bash
# Which raylib source version set-up builds, given what the archive offers.
set -u
pick="$1"
failed=0 passed=0
check() {  # offered versions (one per line) | expected pick ("" = refused)
  local offered="$1" want="$2" got status
  got=$(printf '%b' "$offered" | "$pick" 2>/tmp/raylib-pick-err.$$); status=$?
  if [ -z "$want" ]; then
    if [ $status -ne 0 ] && [ -z "$got" ] && [ "$(wc -l < /tmp/raylib-pick-err.$$)" -eq 1 ]; then
      passed=$((passed + 1))
    else
      echo "FAIL: [$offered] should be refused with one line, got '$got' (status $status)"; failed=$((failed + 1))
    fi
  elif [ $status -eq 0 ] && [ "$got" = "$want" ]; then
    passed=$((passed + 1))
  else
    echo "FAIL: [$offered] picked '$got' (status $status), want '$want'"; failed=$((failed + 1))
  fi
  rm -f /tmp/raylib-pick-err.$$
}
check '5.5+ds-1\n6.0+ds-2\n6.0+ds-3\n6.1-1\n7.0-1\n' '6.1-1'
check '6.0+ds-2\n' '6.0+ds-2'
check '6.0+ds-3\n6.0+ds-2\n' '6.0+ds-3'
check '6.0+ds-2\n6.0.1+ds-1\n' '6.0.1+ds-1'
check '1:6.2-1\n6.9-1\n' '1:6.2-1'
check '6.0~rc1-1\n6.0-1\n' '6.0-1'
check '60.0-1\n5.5-1\n' ''
check '5.5+ds-1\n7.0-1\n' ''
check '' ''
echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
