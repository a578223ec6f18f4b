# Runs one of the standard VST3 validators on a bundle, for CTest:
#   cmake -DKIND=pluginval|vst3 -DTOOLS=<dir> -DBUNDLE=<bundle> -DSCRATCH=<dir> -P RunValidator.cmake
# The validators are not part of the project: when the tool is missing the
# test says so ("SKIPPED:"), which CTest reports as skipped. The bundle's
# settings go to a scratch folder, never to the user's.

if(DEFINED ENV{QUOREL_VALIDATORS_DIR} AND NOT "$ENV{QUOREL_VALIDATORS_DIR}" STREQUAL "")
    set(TOOLS "$ENV{QUOREL_VALIDATORS_DIR}")
endif()
if(KIND STREQUAL "pluginval")
    set(tool "${TOOLS}/pluginval")
    # The strictest level; the tool's own per-test time-out is generous
    # because a cold machine opens the editor slowly.
    set(args --strictness-level 10 --timeout-ms 300000 --validate "${BUNDLE}")
else()
    set(tool "${TOOLS}/vst3-validator")
    set(args -e "${BUNDLE}")
endif()

if(NOT EXISTS "${tool}")
    message("SKIPPED: ${tool} not found (set QUOREL_VALIDATORS_DIR, or put shared/tools beside the checkout)")
    return()
endif()

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/home")
set(ENV{HOME} "${SCRATCH}/home")
set(ENV{QUOREL_APPDATA_DIR} "${SCRATCH}/appdata")

# A pluginval run that hangs in the tool's own message-thread lock (a known
# race in its JUCE build) may be retried once; a failed test never is.
foreach(attempt 1 2)
    execute_process(COMMAND "${tool}" ${args}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output
        TIMEOUT 900)
    message("${output}")
    if(KIND STREQUAL "pluginval" AND attempt EQUAL 1
       AND (result MATCHES "timeout" OR output MATCHES "Timeout|timed out"))
        message("pluginval timed out: trying once more")
        continue()
    endif()
    break()
endforeach()

set(failed "")
if(NOT result EQUAL 0)
    set(failed "${KIND} ended with ${result}")
endif()
if(KIND STREQUAL "vst3" AND NOT output MATCHES "Result: [0-9]+ tests passed, 0 tests failed")
    set(failed "the VST3 validator reports failed tests")
endif()
if(output MATCHES "!!! Test [0-9]+ failed")
    set(failed "pluginval reports failed tests")
endif()
# The module is loaded and unloaded here as a host would: a JUCE assertion
# on the way (a timer left running at unload, for one) is a failure too.
if(output MATCHES "JUCE Assertion failure")
    set(failed "the plug-in printed a JUCE assertion")
endif()
if(failed)
    message(FATAL_ERROR "${failed}")
endif()
message("passed")
