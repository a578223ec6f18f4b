# Sourced by build.sh and test.sh (with $root set to the checkout): the
# compiler cache's settings and how many compilers may run at once, in $jobs.

# ccache: a cache that survives other checkouts of the same tree; neither
# JUCE's use of __DATE__ nor the test programs' precompiled headers (ccache
# cannot see the macros in them, and a build makes them fresh just before
# the files that use them) may defeat it.
export CCACHE_BASEDIR="$root"
export CCACHE_SLOPPINESS=time_macros,pch_defines,include_file_mtime,include_file_ctime

jobs=${QUOREL_JOBS:-$(nproc)}
# Each compiler of a JUCE module (g++, or clang with a sanitizer) takes well
# over 1 GB; keep to what memory allows.
mem_jobs=$(( $(awk '/MemAvailable/ {print $2}' /proc/meminfo) / 1500000 ))
[ "$mem_jobs" -ge 1 ] || mem_jobs=1
[ "$jobs" -le "$mem_jobs" ] || jobs=$mem_jobs
