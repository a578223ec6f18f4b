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

# pluginval's own JUCE build has a race in its message-thread lock: now and
# then a run hangs, or dies by a signal or an abort inside "Fuzz parameters"
# or "Parameters" while the plug-in's threads sit idle. Such a run is tried
# once more. A run that reports a failed test is never retried.

# The test pluginval was in when its output ended: the last one it started
# and did not complete ("" when it was in none).
function(pluginval_open_test output result_var)
    set(name "")
    string(FIND "${output}" "Starting tests in: pluginval / " at REVERSE)
    if(NOT at EQUAL -1)
        string(SUBSTRING "${output}" ${at} -1 rest)
        if(NOT rest MATCHES "Completed tests in pluginval / "
           AND rest MATCHES "^Starting tests in: pluginval / ([^\n]*)\\.\\.\\.")
            set(name "${CMAKE_MATCH_1}")
        endif()
    endif()
    set(${result_var} "${name}" PARENT_SCOPE)
endfunction()

# Why a pluginval run is worth one more try, or "" when it is not.
function(pluginval_retry_reason result output reason_var)
    set(reason "")
    if(NOT output MATCHES "!!! Test [0-9]+ failed")
        pluginval_open_test("${output}" open)
        if(result MATCHES "timeout" OR output MATCHES "Timeout|timed out")
            set(reason "timed out")
        # A signal reaches execute_process as its name ("Segmentation fault",
        # "Subprocess aborted"), never as a number; pluginval reports a
        # validation process it lost the same way as one it ran itself.
        elseif((NOT result MATCHES "^-?[0-9]+$" OR output MATCHES "VALIDATION CRASHED")
               AND open MATCHES "^(Fuzz parameters|Parameters)$")
            set(reason "ended (${result}) inside \"${open}\"")
        endif()
    endif()
    set(${reason_var} "${reason}" PARENT_SCOPE)
endfunction()

foreach(attempt 1 2)
    execute_process(COMMAND "${tool}" ${args}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output
        TIMEOUT 900)
    message("${output}")
    if(KIND STREQUAL "pluginval" AND attempt EQUAL 1)
        pluginval_retry_reason("${result}" "${output}" reason)
        if(reason)
            message("pluginval ${reason}, with no failed test: trying once more")
            continue()
        endif()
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
