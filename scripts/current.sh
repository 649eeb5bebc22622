# Sourced by scripts/run and scripts/play: tells cheaply whether what they built last is still
# current, so that they can start it at once instead of asking cmake and ninja (half a second).
# A stamp per caller is set when its build succeeds, with the time the build began; anything
# under the folders the build reads that is newer (an edit, a new or removed file) or a
# different commit than the one the build recorded sends the caller through the full build.
# Needs $root.

# le_current CONFIG NAME: true when build/CONFIG/.NAME.stamp is still current.
le_current() {
    local stamp="$root/build/$1/.$2.stamp"
    [ -f "$stamp" ] || return 1
    local commit
    commit=$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)
    [ "$commit" = "$(cat "$root/build/$1/data/text/commit.txt" 2>/dev/null)" ] || return 1
    local newer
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
