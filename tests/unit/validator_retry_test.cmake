# cmake/RunValidator.cmake against stand-in pluginval programs that print
# what the real one prints and end as it may end:
#   cmake -DRUNNER=<RunValidator.cmake> -DWORK=<scratch dir> -P validator_retry_test.cmake
# Only pluginval's own race is tried once more: an abort in glibc's mutex
# check, or a hang (pluginval's time-out line, or no end at all), in any
# test, in a run that printed no failed test and no plug-in assertion. A
# failed test or a plug-in assertion in any run fails the job.

file(REMOVE_RECURSE "${WORK}")

# What a stand-in run prints, by name.
set(print_failed "!!! Test 1 failed: a value came back wrong")
set(print_failed_timed_out "!!! Test 1 failed: the editor's first paint timed out")
set(print_plugin_assert "JUCE Assertion failure in HvsResor.cpp:42")
set(print_race "pluginval: pthread_mutex_lock.c:94: ___pthread_mutex_lock: Assertion `mutex->__data.__owner == 0' failed.")
# A plug-in's own text that mentions a time-out (not pluginval's line).
set(print_says_timeout "Editor: Timeout waiting for the host, timed out")

# Each case: name | first run | second run | whether the job passes | how
# many runs it takes. A run is "TEST/PRINTS/END": the test it ends in, what
# it prints there ("+"-separated names of the print_ texts above, or -),
# and how it ends: pass (exit 0), fail (exit 1), segv, abort, crashed
# (pluginval's report that its validation process died, exit 1), timeout
# (pluginval's time-out line, exit 1), hang (no end until the runner's
# time limit).
set(cases
    "pass|Parameters/-/pass|Parameters/-/pass|passes|1"
    "real failure|Parameters/failed/fail|Parameters/-/pass|fails|1"
    "failure whose text says timed out|Editor/failed_timed_out/fail|Editor/-/pass|fails|1"
    "plug-in text about a time-out, then a crash|Editor/says_timeout/crashed|Editor/-/pass|fails|1"
    "plug-in assertion, then a crash|Fuzz parameters/plugin_assert/segv|Fuzz parameters/-/pass|fails|1"
    "plug-in assertion in a run that passes|Editor/plugin_assert/pass|Editor/-/pass|fails|1"
    "segv without the race's line|Fuzz parameters/-/segv|Fuzz parameters/-/pass|fails|1"
    "race in automatable parameters, then a pass|Automatable Parameters/race/abort|Automatable Parameters/-/pass|passes|2"
    "race reported as a crashed validation, then a pass|Editor/race/crashed|Editor/-/pass|passes|2"
    "race twice|Parameters/race/abort|Parameters/race/abort|fails|2"
    "race after a plug-in assertion|Parameters/plugin_assert+race/abort|Parameters/-/pass|fails|1"
    "race after a failed test|Parameters/failed+race/abort|Parameters/-/pass|fails|1"
    "race, then a plug-in assertion in a run that passes|Parameters/race/abort|Parameters/plugin_assert/pass|fails|2"
    "race, then a real failure|Parameters/race/abort|Parameters/failed/fail|fails|2"
    "pluginval's time-out in any test, then a pass|Open plugin (warm)/-/timeout|Open plugin (warm)/-/pass|passes|2"
    "time-out after a failed test|Editor/failed/timeout|Editor/-/pass|fails|1"
    "hang with no end, then a pass|Bus layouts/-/hang|Bus layouts/-/pass|passes|2"
    "hang twice|Bus layouts/-/hang|Bus layouts/-/hang|fails|2")

# Writes a stand-in pluginval for one run.
function(stand_in_run file run)
    string(REPLACE "/" ";" parts "${run}")
    list(GET parts 0 test)
    list(GET parts 1 prints)
    list(GET parts 2 how)

    set(script "#!/bin/sh\necho 'Validation started'\n")
    foreach(before "Scan for plugins" "Open plugin (cold)")
        string(APPEND script "echo 'Starting tests in: pluginval / ${before}...'\n"
                             "echo 'Completed tests in pluginval / ${before}'\n")
    endforeach()
    string(APPEND script "echo 'Starting tests in: pluginval / ${test}...'\n")
    if(NOT prints STREQUAL "-")
        string(REPLACE "+" ";" prints "${prints}")
        foreach(p IN LISTS prints)
            # The plug-in's and glibc's lines go to stderr, as they do.
            string(APPEND script "cat >&2 <<'TEXT'\n${print_${p}}\nTEXT\n")
        endforeach()
    endif()
    if(how STREQUAL "segv")
        string(APPEND script "kill -SEGV $$\n")
    elseif(how STREQUAL "abort")
        string(APPEND script "kill -ABRT $$\n")
    elseif(how STREQUAL "crashed")
        string(APPEND script "echo '*** FAILED: VALIDATION CRASHED'\nexit 1\n")
    elseif(how STREQUAL "timeout")
        string(APPEND script "echo '*** FAILED: Timeout after 5 min'\nexit 1\n")
    elseif(how STREQUAL "hang")
        string(APPEND script "exec sleep 60\n")
    elseif(how STREQUAL "fail")
        string(APPEND script "echo 'FAILED!!  1 test failed, out of a total of 12'\necho '1 tests failed!!!'\nexit 1\n")
    else()
        string(APPEND script "echo 'Completed tests in pluginval / ${test}'\necho 'ALL TESTS PASSED'\nexit 0\n")
    endif()
    file(WRITE "${file}" "${script}")
endfunction()

set(problems "")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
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
                -DSCRATCH=${dir}/scratch -DRUN_TIMEOUT=2 -P ${RUNNER}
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
