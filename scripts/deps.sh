# Shared by scripts/test and scripts/run: installs the Debian packages the build needs.
# Sourced, not run. Only packages that are missing are installed, so a second call is quick.

CORVANE_PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
    qml6-module-qtquick-shapes qml6-module-qtquick-window qml6-module-qtquick-templates
    qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qttest
    qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel
    libgl-dev libvulkan-dev
    libgtest-dev libgmock-dev libbenchmark-dev libsimdjson-dev rapidjson-dev
    python3 python3-dbusmock dbus
    fonts-material-design-icons-iconfont fonts-dejavu-core
    qt6-l10n-tools qt6-tools-dev
    desktop-file-utils appstream groff-base dpkg-dev lintian librsvg2-bin
    libxml2-utils systemd
    ccache
    prometheus-node-exporter prometheus
)

corvane_missing_packages() {
    local missing=()
    local pkg
    for pkg in "${CORVANE_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    echo "${missing[@]}"
}

corvane_install_deps() {
    local missing
    missing=$(corvane_missing_packages)
    [ -z "$missing" ] && return 0
    echo "corvane: installing Debian packages: $missing"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
            sudo=(sudo)
        else
            echo "corvane: these packages are missing and I cannot install them without root:" >&2
            echo "  $missing" >&2
            echo "corvane: run as root, or install them with: sudo apt-get install $missing" >&2
            return 1
        fi
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    # shellcheck disable=SC2086
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends $missing
}
