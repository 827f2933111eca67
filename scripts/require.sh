# Sourced by the set-up scripts: makes sure the Debian packages a job needs
# are installed. As root it installs what is missing (apt-get update first);
# otherwise it names what is missing and how to install it, and stops.

# require_packages <package>... (a name ending in :i386 needs the i386 architecture)
require_packages() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    if ! command -v apt-get >/dev/null 2>&1; then
        echo "error: missing packages: ${missing[*]} (this script installs them only on Debian with apt-get)" >&2
        exit 1
    fi
    if [ "$(id -u)" -ne 0 ]; then
        echo "error: missing packages: ${missing[*]}" >&2
        echo "       run this command as root to install them, or install them yourself:" >&2
        case " ${missing[*]}" in *:i386*) echo "       dpkg --add-architecture i386 && \\" >&2 ;; esac
        echo "       apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
    case " ${missing[*]}" in
        *:i386*) dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386 ;;
    esac
    echo "installing: ${missing[*]}"
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}
