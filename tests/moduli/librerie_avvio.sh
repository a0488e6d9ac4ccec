#!/bin/sh
# The libraries the program loads as it starts: none of those its modules
# bring (the register's database, charts, password hashing and keyring, and
# printing), which would slow every start for screens a pupil rarely opens.
#   librerie_avvio.sh PROGRAM
needed=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p') || exit 1
[ -n "$needed" ] || { echo "no libraries read from $1"; exit 1; }
echo "$needed"
found=$(echo "$needed" | grep -E 'Qt6Sql|Qt6Charts|Qt6PrintSupport|Qt6OpenGL|sodium|keychain|cups') && {
  echo "loaded at the start: $found"
  exit 1
}
exit 0
