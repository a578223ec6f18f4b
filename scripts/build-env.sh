# Sourced by build.sh and test.sh (with $root set to the checkout): the
# compiler cache's settings and how many compilers may run at once, in $jobs.

# ccache: a cache that survives other checkouts of the same tree, and
# JUCE's use of __DATE__ must not defeat it.
export CCACHE_BASEDIR="$root"
export CCACHE_SLOPPINESS=time_macros

jobs=${QUOREL_JOBS:-$(nproc)}
# Each compiler of a JUCE module (g++, or clang with a sanitizer) takes well
# over 1 GB; keep to what memory allows.
mem_jobs=$(( $(awk '/MemAvailable/ {print $2}' /proc/meminfo) / 1500000 ))
[ "$mem_jobs" -ge 1 ] || mem_jobs=1
[ "$jobs" -le "$mem_jobs" ] || jobs=$mem_jobs
