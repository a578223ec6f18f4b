# cmake/RunValidator.cmake against stand-in pluginval programs that print
# what the real one prints and end as it may end:
#   cmake -DRUNNER=<RunValidator.cmake> -DWORK=<scratch dir> -P validator_retry_test.cmake
# A run that dies by a signal or an abort inside "Fuzz parameters" or
# "Parameters", or hangs, with no failed test, is tried once more; anything
# else counts as it ends.

file(REMOVE_RECURSE "${WORK}")

# Each case: name, what the first and the second run do, whether the test
# passes, and how many runs it takes. A run is the test it ends in (with "+"
# when it completed that test, "!" when it reported a failed test there) and
# how it ends: pass, fail (exit 1), segv, abort, crashed (pluginval's report
# that its validation process died), timeout (pluginval's report of a test
# that went silent).
set(cases
    "segv in fuzz,Fuzz parameters:segv,Fuzz parameters:pass,passes,2"
    "abort in parameters,Parameters:abort,Parameters:pass,passes,2"
    "validation process crashed in fuzz,Fuzz parameters:crashed,Fuzz parameters:pass,passes,2"
    "segv twice,Fuzz parameters:segv,Fuzz parameters:segv,fails,2"
    "segv after a failed test,Fuzz parameters!:segv,Fuzz parameters:pass,fails,1"
    "segv in another test,Editor:segv,Editor:pass,fails,1"
    "segv after fuzz completed,Fuzz parameters+:segv,Fuzz parameters+:pass,fails,1"
    "failed test,Parameters!:fail,Parameters:pass,fails,1"
    "pass,Parameters+:pass,Parameters+:pass,passes,1"
    "hang in any test,Editor:timeout,Editor:pass,passes,2"
    "hang after a failed test,Editor!:timeout,Editor:pass,fails,1")

# Writes a stand-in pluginval for one run: it starts the tests up to and
# including `test`, completes it when `test` ends in "+", reports a failed
# test when it ends in "!", then ends as `how` says.
function(stand_in_run file run)
    string(REPLACE ":" ";" parts "${run}")
    list(GET parts 0 test)
    list(GET parts 1 how)
    set(complete FALSE)
    set(failed FALSE)
    if(test MATCHES "\\+$")
        set(complete TRUE)
    elseif(test MATCHES "!$")
        set(failed TRUE)
    endif()
    string(REGEX REPLACE "[+!]$" "" test "${test}")

    set(script "#!/bin/sh\necho 'Validation started'\n")
    foreach(before "Plugin info" "Editor")
        if(NOT before STREQUAL test)
            string(APPEND script "echo 'Starting tests in: pluginval / ${before}...'\n"
                                 "echo 'Completed tests in pluginval / ${before}'\n")
        endif()
    endforeach()
    string(APPEND script "echo 'Starting tests in: pluginval / ${test}...'\n")
    if(failed)
        string(APPEND script "echo '!!! Test 1 failed: a value came back wrong'\n")
    endif()
    if(complete)
        string(APPEND script "echo 'Completed tests in pluginval / ${test}'\n")
    endif()
    if(how STREQUAL "segv")
        string(APPEND script "kill -SEGV $$\n")
    elseif(how STREQUAL "abort")
        string(APPEND script "kill -ABRT $$\n")
    elseif(how STREQUAL "crashed")
        string(APPEND script "echo '*** FAILED: VALIDATION CRASHED'\nexit 1\n")
    elseif(how STREQUAL "timeout")
        string(APPEND script "echo '*** FAILED: Timeout after 300 secs'\nexit 1\n")
    elseif(how STREQUAL "fail")
        string(APPEND script "echo '1 tests failed!!!'\nexit 1\n")
    else()
        string(APPEND script "echo 'ALL TESTS PASSED'\nexit 0\n")
    endif()
    file(WRITE "${file}" "${script}")
endfunction()

set(problems "")
foreach(case IN LISTS cases)
    string(REPLACE "," ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 first)
    list(GET fields 2 second)
    list(GET fields 3 expected)
    list(GET fields 4 expected_runs)

    string(MAKE_C_IDENTIFIER "${name}" id)
    set(dir "${WORK}/${id}")
    file(MAKE_DIRECTORY "${dir}/tools")
    stand_in_run("${dir}/run1.sh" "${first}")
    stand_in_run("${dir}/run2.sh" "${second}")
    # The stand-in counts its runs and plays run N.
    file(WRITE "${dir}/tools/pluginval"
        "#!/bin/sh\nn=$(( $(cat '${dir}/runs' 2>/dev/null || echo 0) + 1 ))\necho $n > '${dir}/runs'\nexec sh '${dir}/run'$n'.sh'\n")
    file(CHMOD "${dir}/tools/pluginval" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

    # A validators folder named in the environment would take the runner elsewhere.
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=QUOREL_VALIDATORS_DIR
                ${CMAKE_COMMAND} -DKIND=pluginval -DTOOLS=${dir}/tools -DBUNDLE=${dir}/none.vst3
                -DSCRATCH=${dir}/scratch -P ${RUNNER}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    set(runs 0)
    if(EXISTS "${dir}/runs")
        file(READ "${dir}/runs" runs)
        string(STRIP "${runs}" runs)
    endif()

    set(outcome "fails")
    if(result EQUAL 0)
        set(outcome "passes")
    endif()
    if(NOT outcome STREQUAL expected OR NOT runs EQUAL expected_runs)
        string(APPEND problems "\n${name}: ${outcome} after ${runs} run(s), expected ${expected} after ${expected_runs}\n${output}")
    endif()
endforeach()

if(problems)
    message(FATAL_ERROR "${problems}")
endif()
message("every case ends as expected")
