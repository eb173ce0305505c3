# Shared settings of the project's scripts (sourced, not run).
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Let ccache share objects between checkouts beside each other.
export CCACHE_BASEDIR="$(dirname "$repo")"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}
# Parallel jobs of the build and the tests; VELUMBRA_JOBS sets fewer on a shared machine.
jobs=${VELUMBRA_JOBS:-$(nproc)}
