# Shared by scripts/run and scripts/test: install what is missing, then configure and
# build into the given folder. Sourced, not run.

QUILLMERE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
QUILLMERE_PACKAGES=(cmake make g++ qt6-base-dev qt6-base-dev-tools libgl-dev dbus-daemon ccache)
# Building the .deb (dpkg-shlibdeps and dpkg-buildflags; file, which CPack uses to find the
# programs whose libraries become dependencies), and checking it.
QUILLMERE_PACKAGING_PACKAGES=(dpkg-dev file)
QUILLMERE_PACKAGE_CHECKERS=(lintian appstream desktop-file-utils)
# The fuzz targets: clang and its libFuzzer runtime (their recommended extras are not needed).
QUILLMERE_FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)
# ThreadSanitizer's suppressions name a C library function (tests/tsan.supp): its stack
# frames have names only with the library's debugging symbols.
QUILLMERE_TSAN_PACKAGES=(libc6-dbg)
# Checking the sources' layout against .clang-format.
QUILLMERE_FORMAT_PACKAGES=(clang-format-14)
# The Windows build: Qt cross-built from Debian's source with the posix-thread MinGW-w64
# compilers (Ninja drives Qt's build), the host's moc, rcc and uic.
QUILLMERE_WINDOWS_BUILD_PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
    binutils-mingw-w64-x86-64 ninja-build dpkg-dev qt6-base-dev-tools)
# Checking the Windows program: Wine runs it, on an X server of its own; xdotool types into
# it and into the Linux program beside it (drawn by Qt's X11 plugin); makensis builds the
# installer; the tests' offscreen drawing under Wine takes its fonts from DejaVu.
QUILLMERE_WINDOWS_CHECK_PACKAGES=(wine wine64 xvfb xdotool qt6-qpa-plugins nsis fonts-dejavu-core)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "Need root to run: $*  (install sudo or run as root)" >&2
        return 1
    fi
}

# Extra apt-get options for one call, e.g. QUILLMERE_APT_OPTIONS=--no-install-recommends.
install_missing_packages() {
    local missing=()
    local pkg
    for pkg in "${QUILLMERE_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    update_package_lists &&
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
            ${QUILLMERE_APT_OPTIONS:-} "${missing[@]}"
}

# Once per script and the scripts it starts: a later apt-get update would only compete for
# apt's lock with a Windows Qt build fetching its source in the background.
update_package_lists() {
    [ "${QUILLMERE_APT_UPDATED:-0}" -eq 1 ] && return 0
    as_root apt-get update -qq || return 1
    export QUILLMERE_APT_UPDATED=1
}

# The Windows Qt is built from Debian's source package of the host's Qt, which apt-get
# source finds only through a deb-src line: where none offers that version, one of our
# own is added for the release this machine runs, and the lists are read again.
add_qt_source_list() {
    local version source_list=/etc/apt/sources.list.d/quillmere-deb-src.sources codename mirror
    version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
    apt-get source --print-uris -qq "qt6-base=$version" >/dev/null 2>&1 && return 0
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    mirror=$(grep -h -o -m1 -E 'https?://[^ ]*debian/?( |$)' /etc/apt/sources.list \
        /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list 2>/dev/null |
        grep -v security | head -n1 | tr -d ' ' || true)
    mirror=${mirror:-http://deb.debian.org/debian}
    printf 'Types: deb-src\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$mirror" "$codename" "$codename" | as_root tee "$source_list" >/dev/null
    echo "Reading the package lists again for Qt's source (added $source_list)"
    as_root apt-get update -qq
}

# The compiler cache, beside the Windows Qt in the same cache root: every build compiles
# through it (CMakeLists.txt finds ccache), so a second build on the machine recompiles only
# what changed. Qt's precompiled headers are cacheable only with this sloppiness.
QUILLMERE_CACHE_ROOT=${QUILLMERE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillmere}
use_ccache() {
    export CCACHE_DIR="$QUILLMERE_CACHE_ROOT/ccache"
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
    # Paths relative to the checkout's parent and no working folder in the hash: another
    # clone of the project (CI's, a second work tree) finds what this one compiled.
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$QUILLMERE_ROOT")}
    export CCACHE_NOHASHDIR=1
    mkdir -p "$CCACHE_DIR"
}

# How many tests CTest runs at once. The run tests spend nearly all their time in the run's
# paced waits, a few per cent of a core each, so three for each core keep the cores busy
# where one each would leave them idle.
QUILLMERE_TEST_JOBS=${QUILLMERE_TEST_JOBS:-$(($(nproc) * 3))}

# build_quillmere BUILD_DIR [extra cmake arguments...]
build_quillmere() {
    local dir=$1
    shift
    use_ccache
    cmake -S "$QUILLMERE_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" &&
        cmake --build "$dir" --parallel "$(nproc)"
}

# An X server of the calling script's own on a free display, named in DISPLAY; its process
# id in xvfb_pid, for the script to end it.
start_private_xvfb() {
    local fifo display=
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    xvfb_pid=$!
    read -r display <"$fifo" || true
    rm -f "$fifo"
    if [ -z "$display" ]; then
        echo "Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=":$display"
}
