#!/usr/bin/env bash
# Builds Velmora (installing what is missing) and runs every test headless,
# three times: on SQLite; built with AddressSanitizer and
# UndefinedBehaviorSanitizer; and on a private PostgreSQL server, the
# several-PC mode a club cannot test for itself.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
JOBS=${JOBS:-$(nproc)}
BUILD_DIR=${BUILD_DIR:-build}
SAN_BUILD_DIR=${SAN_BUILD_DIR:-build-san}

# The formatting is the configuration's, not a matter of taste per file.
git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' | xargs clang-format --dry-run --Werror

# Each suite runs whatever the one before found; the command fails at the
# end if any of them failed.
failed=()
run_suite() {
  local name=$1
  shift
  (cd "$1" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$JOBS" --timeout 600) || failed+=("$name")
}

echo "== Tests on SQLite"
run_suite SQLite "$BUILD_DIR"

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
# Its own folder and -O1: a fault fails the test that meets it, with a trace.
SAN_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$SAN_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DCMAKE_CXX_FLAGS="$SAN_FLAGS" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$SAN_BUILD_DIR" --parallel "$JOBS"
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} run_suite sanitizers "$SAN_BUILD_DIR"

echo "== Tests on PostgreSQL"
# A throwaway cluster in a temporary folder, on a free loopback port, run by
# an unprivileged user (PostgreSQL refuses to run as root); its password is
# drawn for this run and reaches the tests only through a private password
# file. It is stopped and removed at the end, also after a failure.
PG_BIN=$(find /usr/lib/postgresql -maxdepth 2 -name bin -type d 2>/dev/null | sort -V | tail -n 1)
if [ -z "$PG_BIN" ]; then
  echo "PostgreSQL is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
PG_DIR=$(mktemp -d "${TMPDIR:-/tmp}/velmora-pg.XXXXXX")
PG_PASSFILE=$(mktemp "${TMPDIR:-/tmp}/velmora-pgpass.XXXXXX")
AS_PG=()
if [ "$(id -u)" -eq 0 ]; then
  id -u postgres >/dev/null 2>&1 || useradd --system --home-dir /nonexistent --shell /usr/sbin/nologin postgres
  chown postgres "$PG_DIR"
  AS_PG=(runuser -u postgres --)
fi
stop_postgres() {
  if [ -f "$PG_DIR/data/postmaster.pid" ]; then
    "${AS_PG[@]}" "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -m immediate stop >/dev/null 2>&1 || true
  fi
  rm -rf "$PG_DIR" "$PG_PASSFILE"
}
trap stop_postgres EXIT
trap 'exit 130' INT TERM

PG_PASSWORD=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
printf '%s\n' "$PG_PASSWORD" >"$PG_DIR/pw"
chmod 600 "$PG_DIR/pw"
[ ${#AS_PG[@]} -eq 0 ] || chown postgres "$PG_DIR/pw"
# UTF-8 with C.UTF-8, as README asks of a club database; the test databases
# are made from its template.
"${AS_PG[@]}" "$PG_BIN/initdb" -D "$PG_DIR/data" -U velmora --pwfile="$PG_DIR/pw" --auth=scram-sha-256 \
  -E UTF8 --locale=C.UTF-8 >/dev/null
rm -f "$PG_DIR/pw"
started=""
for _ in 1 2 3 4 5 6 7 8 9 10; do
  PG_PORT=$((20000 + RANDOM % 40000))
  PG_OPTIONS="-c listen_addresses=127.0.0.1 -c port=$PG_PORT -c unix_socket_directories='' -c max_connections=200 -c fsync=off"
  # Another server on the port makes the start fail: then another port.
  if "${AS_PG[@]}" "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -l "$PG_DIR/server.log" -w -t 60 -o "$PG_OPTIONS" start >/dev/null; then
    started=yes
    break
  fi
done
if [ -z "$started" ]; then
  cat "$PG_DIR/server.log" >&2 || true
  echo "The test PostgreSQL server did not start" >&2
  exit 1
fi
printf '127.0.0.1:%s:*:velmora:%s\n' "$PG_PORT" "$PG_PASSWORD" >"$PG_PASSFILE"
chmod 600 "$PG_PASSFILE"
unset PG_PASSWORD
# The tests of a server restarting under the program stop, start and
# restart this server through this script (one at a time: they run alone),
# and read its log.
PG_CONTROL="$PG_DIR/control"
cat >"$PG_CONTROL" <<EOF
#!/usr/bin/env bash
# Usage: control stop|start|restart
case "\$1" in stop | start | restart) ;; *) exit 2 ;; esac
exec ${AS_PG[*]} "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -l "$PG_DIR/server.log" -w -t 60 -o "$PG_OPTIONS" "\$1" >/dev/null
EOF
chmod 700 "$PG_CONTROL"
PGPASSFILE="$PG_PASSFILE" VELMORA_TEST_PG="postgresql://127.0.0.1:$PG_PORT/postgres?user=velmora" \
  VELMORA_TEST_PG_CTL="$PG_CONTROL" VELMORA_TEST_PG_LOG="$PG_DIR/server.log" run_suite PostgreSQL "$BUILD_DIR"

if ((${#failed[@]})); then
  echo "Failed: ${failed[*]}" >&2
  exit 1
fi
echo "All suites passed: SQLite, sanitizers, PostgreSQL"
