# Sourced by the scripts that build: runs a build with its whole output in a log file and shows
# how far it has got, as the build tool counts its steps ("[done/all]"): one line that updates
# on a terminal, a line at each tenth when the output goes to a pipe or a file.
#
#   build_with_progress LOG LABEL COMMAND...
#
# Returns the command's status; on failure the end of the log follows on the error output.

build_with_progress() {
    local log=$1 label=$2
    shift 2
    mkdir -p "$(dirname "$log")"
    : >"$log"
    local tty=0
    [[ -t 1 ]] && tty=1
    local statuses=()
    # The log takes every line as it comes; the counter reads the same lines.
    { "$@" 2>&1 | tee -a "$log" | awk -v label="$label" -v tty="$tty" '
        match($0, /^\[[0-9]+\/[0-9]+\]/) {
            split(substr($0, 2, RLENGTH - 2), n, "/")
            done = n[1] + 0; all = n[2] + 0
            if (all <= 0) next
            steps = 1
            if (tty) {
                printf "\r%s: %d/%d steps (%d%%)", label, done, all, int(100 * done / all)
            } else if (int(10 * done / all) > tenth) {
                tenth = int(10 * done / all)
                printf "%s: %d/%d steps (%d%%)\n", label, done, all, 10 * tenth
            }
            fflush()
        }
        END {
            if (!steps) printf "%s: nothing to build\n", label
            else if (tty) printf "\n"
        }'; statuses=("${PIPESTATUS[@]}"); } || true
    local status=${statuses[0]:-1}
    if [[ $status -ne 0 ]]; then
        tail -n 30 "$log" >&2
        echo "$label: the build failed; the whole output is in $log" >&2
    fi
    return "$status"
}
