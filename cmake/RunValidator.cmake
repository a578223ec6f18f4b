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

# pluginval's own JUCE build has a race in its message-thread lock (JUCE
# 7.0.5's MessageManager::Lock: the message thread signals the lock's event
# after its owner has destroyed it). Now and then, in whichever test is
# running, it either aborts pluginval's validation process in glibc's mutex
# check, which prints
#   pthread_mutex_lock.c:94: ___pthread_mutex_lock: Assertion `mutex->__data.__owner == 0' failed.
# or hangs it until pluginval gives up on the silent test with its own line
#   *** FAILED: Timeout after 5 min
# A run that ends by one of these two, and printed neither a failed test
# nor an assertion of the plug-in's, is tried once more. Anything else
# counts as it ends: a crash without the race's line (the plug-in's own
# crash looks the same), a failed test, or a plug-in's JUCE assertion in
# any run fails the job, whatever a later run does.

# How long one validator run may take before it counts as hung (tests of
# this runner make it short).
if(NOT DEFINED RUN_TIMEOUT)
    set(RUN_TIMEOUT 900)
endif()

# What fails a run whatever else it printed: a test pluginval reports as
# failed (JUCE's unit-test lines), or an assertion of the plug-in's JUCE
# (the module is loaded and unloaded as a host would: a timer left running
# at unload, for one, asserts). "" when there is none.
function(validator_fault output result_var)
    set(fault "")
    if(output MATCHES "!!! Test [0-9]+ failed" OR output MATCHES "FAILED!! ")
        set(fault "pluginval reports failed tests")
    elseif(output MATCHES "JUCE Assertion failure")
        set(fault "the plug-in printed a JUCE assertion")
    endif()
    set(${result_var} "${fault}" PARENT_SCOPE)
endfunction()

# Why a failed pluginval run is pluginval's own race, or "" when it is not.
function(pluginval_race result output reason_var)
    set(reason "")
    validator_fault("${output}" fault)
    if(NOT result EQUAL 0 AND NOT fault)
        if(output MATCHES "pthread_mutex_lock\\.c:[0-9]+: [_a-z]*pthread_mutex_lock: Assertion `mutex->__data\\.__owner == 0' failed\\.")
            set(reason "aborted in its message-thread lock")
        elseif(output MATCHES "(^|\n)\\*\\*\\* FAILED: Timeout after [^\n]+" OR result MATCHES "timeout")
            set(reason "hung")
        endif()
    endif()
    set(${reason_var} "${reason}" PARENT_SCOPE)
endfunction()

set(all_output "")
foreach(attempt 1 2)
    execute_process(COMMAND "${tool}" ${args}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output
        TIMEOUT ${RUN_TIMEOUT})
    message("${output}")
    string(APPEND all_output "${output}\n")
    if(KIND STREQUAL "pluginval" AND attempt EQUAL 1)
        pluginval_race("${result}" "${output}" reason)
        if(reason)
            message("pluginval ${reason} (${result}), its own race, with no failed test and no plug-in assertion: trying once more")
            continue()
        endif()
    endif()
    break()
endforeach()

# The last run decides whether the validator passed; every run's output is
# judged for failed tests and the plug-in's assertions.
set(failed "")
if(NOT result EQUAL 0)
    set(failed "${KIND} ended with ${result}")
endif()
if(KIND STREQUAL "vst3" AND NOT output MATCHES "Result: [0-9]+ tests passed, 0 tests failed")
    set(failed "the VST3 validator reports failed tests")
endif()
validator_fault("${all_output}" fault)
if(fault)
    set(failed "${fault}")
endif()
if(failed)
    message(FATAL_ERROR "${failed}")
endif()
message("passed")
