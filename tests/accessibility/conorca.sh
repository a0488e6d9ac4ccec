#!/bin/sh
# Runs conorca.py, a whole practice with the real Orca, inside a private D-Bus
# session. Where a part it needs is missing the test is skipped with the
# reason (exit 77), and fails instead under CI=true. Usage: conorca.sh PROGRAM
mancano=""
for comando in dbus-run-session Xvfb openbox xprop xdotool orca speech-dispatcher localedef pgrep; do
  command -v "$comando" >/dev/null 2>&1 || mancano="$mancano $comando"
done
[ -x /usr/libexec/at-spi-bus-launcher ] || mancano="$mancano at-spi-bus-launcher"
[ -x /usr/lib/speech-dispatcher-modules/sd_dummy ] || mancano="$mancano speech-dispatcher's dummy module"
/usr/bin/python3 -c 'import pyatspi' >/dev/null 2>&1 || mancano="$mancano python3-pyatspi"
if [ -n "$mancano" ]; then
  if [ "$CI" = "true" ]; then
    echo "FAIL: missing:$mancano (./test installs them)"
    exit 1
  fi
  echo "SKIP: missing:$mancano (./test installs them)"
  exit 77
fi
exec dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/conorca.py" "$1"
