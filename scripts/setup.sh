# Shared by scripts/run and scripts/test: install what is missing, then configure and build.
# Sourced, not run; callers set QV_ROOT.

QV_PACKAGES=(cmake g++ make qt6-base-dev libqt6opengl6-dev libgl-dev libgl1-mesa-dri xvfb xauth
    libsdl2-dev libassimp-dev zlib1g-dev libgtest-dev libbenchmark-dev libtinyobjloader-dev
    libmeshoptimizer-dev qt6-image-formats-plugins
    clang-14 libclang-rt-14-dev)

qv_install_missing() {
    local missing=()
    for p in "${QV_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# qv_build DIR [cmake options...]
qv_build() {
    local dir="$1"
    shift
    cmake -S "$QV_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}
