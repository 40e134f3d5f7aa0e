# Shared by scripts/demo and scripts/test: install what is missing, configure and build.
RYN_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

RYN_PACKAGES=(
    build-essential cmake pkg-config clang libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libsdl2-dev libsdl2-image-dev libimgui-dev libglew-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri
    libbox2d-dev libsndfile1-dev libkissfft-dev libfreetype-dev fonts-dejavu-core fonts-dejavu-extra
    libjpeg-dev
    xvfb xauth xdotool x11-utils
    imagemagick lame sox
)

ryn_log() { printf '%s\n' "$*" >&2; }

# Installs the Debian packages that are not there yet, and nothing when all are.
ryn_ensure_packages() {
    local missing=()
    local pkg
    for pkg in "${RYN_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    ryn_log "Installing: ${missing[*]}"
    local log
    log="$(mktemp)"
    if ! { "${sudo[@]}" apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
            "${missing[@]}"; } >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        ryn_log "Package installation failed."
        return 1
    fi
    rm -f "$log"
}

# ryn_build <build dir> [cmake options...]: configures and builds, printing only on failure.
ryn_build() {
    local dir="$1"
    shift
    local log
    log="$(mktemp)"
    if ! cmake -S "$RYN_ROOT" -B "$dir" "$@" >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        ryn_log "Configuring $dir failed."
        return 1
    fi
    if ! cmake --build "$dir" -j"$(nproc)" >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        ryn_log "Building $dir failed."
        return 1
    fi
    rm -f "$log"
}

# ryn_build_target <build dir> <target> [cmake options...]: configures and builds one target.
ryn_build_target() {
    local dir="$1" target="$2"
    shift 2
    local log
    log="$(mktemp)"
    if ! { cmake -S "$RYN_ROOT" -B "$dir" "$@" && cmake --build "$dir" --target "$target" -j"$(nproc)"; } \
        >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        ryn_log "Building $target in $dir failed."
        return 1
    fi
    rm -f "$log"
}
