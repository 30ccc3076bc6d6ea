#!/usr/bin/env bash
# A private CUPS print server for the print-server tests, as a test starts a private database
# server of its own.
#
#   print-server.sh start STATE   starts it and writes STATE, a file of NAME=value lines the
#                                 tests read (server address, output folders, queue names)
#   print-server.sh stop STATE    stops it and removes everything it made; harmless when it is
#                                 not running
#
# Everything the server reads and writes lives in one temporary folder: configuration, spool,
# cache, logs and the PDF files it prints. It listens on a loopback port of its own (a free one
# is picked unless POOLWICK_CUPS_PORT names one) and on nothing else. The PDF backend
# (cups-pdf) reads its settings from /etc/cups only, so the server runs in a mount namespace
# of its own in which the temporary configuration folder is mounted over /etc/cups: the
# system's print server, its port and its /etc/cups are never read or touched. The server
# stops by itself after POOLWICK_CUPS_LIFETIME seconds (default 2700) even if nobody stops it.
#
# Queues: PoolwickPDF and PoolwickLabels print into PDF files (outputs PDF_OUT and
# LABELS_OUT); PoolwickRefuses refuses every job.
set -euo pipefail

die() {
    echo "print-server: $*" >&2
    exit 1
}

[ $# -eq 2 ] || die "usage: $0 start|stop STATE"
action=$1
state=$2

# Ends the server's process, and only that: the PID of the state file must still be the
# server's bounding `timeout` command for this folder (a PID left from a run long ago may be
# another program's by now).
end_process() {
    local pid=$1 dir=$2
    [ -n "$pid" ] && [ -n "$dir" ] || return 0
    { tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null | grep -q -F -- "$dir" || return 0
    local server
    server=$(cat /proc/"$pid"/task/*/children 2>/dev/null || true)
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    # Killing `timeout` itself would leave the server running: the server goes first.
    for p in $server; do
        kill -KILL "$p" 2>/dev/null || true
    done
    kill -KILL "$pid" 2>/dev/null || true
}

stop_server() {
    [ -f "$state" ] || return 0
    local pid="" dir=""
    pid=$(sed -n 's/^PID=//p' "$state")
    dir=$(sed -n 's/^DIR=//p' "$state")
    end_process "$pid" "$dir"
    # Only a folder this script made is removed.
    case "$dir" in
    */poolwick-cups.*) rm -rf -- "$dir" ;;
    esac
    rm -f -- "$state"
}

if [ "$action" = stop ]; then
    stop_server
    echo "print-server: stopped"
    exit 0
fi
[ "$action" = start ] || die "usage: $0 start|stop STATE"

# A server left behind by a run that was killed goes first.
stop_server

for tool in cupsd lpadmin lpstat cupsreject cupsdisable unshare mount; do
    command -v "$tool" >/dev/null 2>&1 \
        || die "$tool is missing: run scripts/setup.sh --tests (Debian packages cups-daemon, cups-client, printer-driver-cups-pdf)"
done
[ -x /usr/lib/cups/backend/cups-pdf ] \
    || die "the cups-pdf backend is missing: run scripts/setup.sh --tests (Debian package printer-driver-cups-pdf)"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -f "$ppd" ] || die "$ppd is missing (Debian package printer-driver-cups-pdf)"
[ "$(id -u)" -eq 0 ] \
    || die "the private print server needs root: cups-pdf prints only under a server run by root, and the server needs a mount namespace of its own"

dir=$(mktemp -d "${TMPDIR:-/tmp}/poolwick-cups.XXXXXX")
# The server's filters run as user lp and must reach the spool and the output folders.
chmod 755 "$dir"
mkdir -p "$dir/etc/ppd" "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log" \
    "$dir/pdf-spool" "$dir/out" "$dir/out-labels"
chmod 1777 "$dir/out" "$dir/out-labels"
started=0
cleanup_on_failure() {
    if [ "$started" -eq 0 ]; then
        if [ -f "$state" ]; then
            stop_server
        else
            rm -rf -- "$dir"
        fi
    fi
}
trap cleanup_on_failure EXIT

write_config() {
    local port=$1
    cat >"$dir/etc/cupsd.conf" <<EOF
LogLevel warn
MaxLogSize 0
Listen 127.0.0.1:$port
ServerAlias *
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
DefaultAuthType None
PreserveJobHistory Yes
PreserveJobFiles Yes
MaxJobTime 120
<Location />
  Order deny,allow
  Deny all
  Allow 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Deny all
    Allow 127.0.0.1
  </Limit>
</Policy>
EOF
    cat >"$dir/etc/cups-files.conf" <<EOF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
LogFilePerm 0644
SystemGroup root
FileDevice No
Sandboxing Relaxed
EOF
    for name in "" "-labels"; do
        local out=$dir/out${name}
        cat >"$dir/etc/cups-pdf${name}.conf" <<EOF
Out $out
AnonDirName $out
Spool $dir/pdf-spool
Log $dir/log
LogType 3
Label 2
TitlePref 1
UserUMask 0022
Grp root
EOF
    done
}

port_in_use() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

write_state() {
    cat >"$state" <<EOF
CUPS_SERVER=127.0.0.1:$1
PID=$pid
DIR=$dir
PDF_OUT=$dir/out
LABELS_OUT=$dir/out-labels
SPOOL=$dir/spool
PDF_QUEUE=PoolwickPDF
LABELS_QUEUE=PoolwickLabels
REFUSING_QUEUE=PoolwickRefuses
EOF
}

# Starts the server on the port; 0 once it answers, 1 when it could not start (its own words
# are in its logs).
start_on() {
    local port=$1
    write_config "$port"
    : >"$dir/log/error_log"
    local lifetime=${POOLWICK_CUPS_LIFETIME:-2700}
    # timeout bounds the server's life; unshare gives it the private /etc/cups.
    setsid timeout --kill-after=5 "$lifetime" \
        unshare --mount --propagation private -- \
        /bin/sh -c 'mount --bind "$1/etc" /etc/cups && exec cupsd -f -c "$1/etc/cupsd.conf" -s "$1/etc/cups-files.conf"' \
        sh "$dir" </dev/null >"$dir/log/cupsd.out" 2>&1 &
    pid=$!
    # Written at once, so that a stop finds the server even when this script is killed now.
    write_state "$port"
    local deadline=$((SECONDS + 15))
    while [ $SECONDS -lt $deadline ]; do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid" 2>/dev/null || true
            return 1
        fi
        # The server goes on running when it cannot listen; it says so in its log.
        if grep -q -e "Unable to open listen socket" -e "No Listen or Port lines" \
            "$dir/log/error_log"; then
            break
        fi
        # lpstat -r answers with a zero status either way.
        if [ "$(timeout 5 lpstat -h "127.0.0.1:$port" -r 2>/dev/null)" = "scheduler is running" ]; then
            return 0
        fi
        sleep 0.1
    done
    end_process "$pid" "$dir"
    wait "$pid" 2>/dev/null || true
    if ! grep -q "Unable to open listen socket" "$dir/log/error_log"; then
        echo "print-server: no answer on 127.0.0.1:$port within 15 seconds" >>"$dir/log/cupsd.out"
    fi
    return 1
}

server_words() {
    cat "$dir/log/cupsd.out" 2>/dev/null || true
    grep -v '^$' "$dir/log/error_log" 2>/dev/null | tail -n 20 || true
}

pid=""
if [ -n "${POOLWICK_CUPS_PORT:-}" ]; then
    port=$POOLWICK_CUPS_PORT
    # The server shares a port with another CUPS server that listens there already, and the
    # two would then answer in turn: a port where anything answers is refused here.
    if port_in_use "$port"; then
        die "127.0.0.1:$port is taken: something answers there already (POOLWICK_CUPS_PORT)"
    fi
    if ! start_on "$port"; then
        echo "print-server: the private CUPS server could not start on 127.0.0.1:$port:" >&2
        server_words >&2
        exit 1
    fi
else
    port=""
    for _ in $(seq 20); do
        candidate=$((20000 + (RANDOM * 32768 + RANDOM) % 40000))
        if port_in_use "$candidate"; then
            continue
        fi
        if start_on "$candidate"; then
            port=$candidate
            break
        fi
        # Only a port taken in the meantime is worth another try.
        if ! grep -qi "address already in use" "$dir/log/error_log"; then
            echo "print-server: the private CUPS server could not start on 127.0.0.1:$candidate:" >&2
            server_words >&2
            exit 1
        fi
    done
    if [ -z "$port" ]; then
        echo "print-server: the private CUPS server found no free loopback port:" >&2
        server_words >&2
        exit 1
    fi
fi

server=127.0.0.1:$port
admin() {
    local what=$1
    shift
    if ! timeout 30 "$@" >"$dir/log/admin.out" 2>&1; then
        echo "print-server: $what failed:" >&2
        cat "$dir/log/admin.out" >&2
        server_words >&2
        exit 1
    fi
}
for queue in PoolwickPDF:cups-pdf:/ PoolwickLabels:cups-pdf:/labels PoolwickRefuses:cups-pdf:/; do
    name=${queue%%:*}
    admin "making queue $name" \
        lpadmin -h "$server" -p "$name" -v "${queue#*:}" -P "$ppd" -D "Poolwick test queue" -E
done
admin "closing PoolwickRefuses" cupsreject -h "$server" -r "closed for the tests" PoolwickRefuses
admin "stopping PoolwickRefuses" cupsdisable -h "$server" PoolwickRefuses
admin "choosing the default queue" lpadmin -h "$server" -d PoolwickPDF

started=1
echo "print-server: CUPS on $server (pid $pid), folder $dir"
lpstat -h "$server" -a
