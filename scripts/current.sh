# Sourced by scripts/run and scripts/play: tells cheaply whether what they built last is still
# current, so that they can start it at once instead of asking cmake and ninja (half a second).
# A stamp per caller is set when its build succeeds, with the time the build began; anything
# under the folders the build reads that is newer (an edit, a new or removed file), or another
# commit than the one the build wrote into the data, sends the caller through the full build.
# Every check but one find runs inside bash: each process started costs milliseconds.

# The folder holding this checkout, from the path the script was started by.
le_root() {
    local dir=.
    case "$1" in */*) dir=${1%/*} ;; esac
    case "$dir" in /*) ;; *) dir=$PWD/$dir ;; esac
    root=$dir/..
}

# Sets commit to the checked-out commit (full hash), read from the git files directly; falls
# back to asking git when the layout is not the plain one (packed refs, a detached worktree).
le_head_commit() {
    local git=$root/.git line common
    if [ -f "$git" ]; then
        read -r line <"$git" || return 1
        git=${line#gitdir: }
        case "$git" in /*) ;; *) git=$root/$git ;; esac
    fi
    common=$git
    if [ -f "$git/commondir" ]; then
        read -r common <"$git/commondir"
        case "$common" in /*) ;; *) common=$git/$common ;; esac
    fi
    read -r line <"$git/HEAD" 2>/dev/null || line=
    case "$line" in
        "ref: "*)
            if [ -f "$git/${line#ref: }" ]; then read -r commit <"$git/${line#ref: }"
            elif [ -f "$common/${line#ref: }" ]; then read -r commit <"$common/${line#ref: }"
            else commit=$(git -C "$root" rev-parse HEAD 2>/dev/null) || commit=unknown
            fi ;;
        ?*) commit=$line ;;
        *) commit=unknown ;;
    esac
}

# le_current CONFIG NAME: true when build/CONFIG/.NAME.stamp is still current.
le_current() {
    local stamp="$root/build/$1/.$2.stamp" built= commit newer
    [ -f "$stamp" ] || return 1
    read -r built <"$root/build/$1/data/text/commit.txt" 2>/dev/null && [ -n "$built" ] || return 1
    le_head_commit
    case "$commit" in "$built"*) ;; *) return 1 ;; esac
    newer=$(find "$root/CMakeLists.txt" "$root/engine" "$root/game" "$root/tools" "$root/app" \
        "$root/content" "$root/scripts" -newer "$stamp" -print -quit 2>/dev/null) || return 1
    [ -z "$newer" ]
}

# le_build_current CONFIG NAME TARGET...: builds the targets, then sets the stamp.
le_build_current() {
    local config=$1 name=$2
    shift 2
    local stamp="$root/build/$config/.$name.stamp"
    mkdir -p "$root/build/$config"
    # Named per process: callers in a loop may build at the same time.
    local next="$stamp.next.$$"
    touch "$next"
    "$root/scripts/build" "$config" "$@" || { rm -f "$next"; return 1; }
    mv "$next" "$stamp"
}
