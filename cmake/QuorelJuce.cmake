# JUCE settings for the one JUCE library of the build and everything that
# includes JUCE's headers: every object that meets JUCE's classes in one
# binary must see the same flags, or they disagree about those classes.

set(QUOREL_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0              # needs webkit2gtk, which we do not link
    JUCE_USE_CURL=0                 # needs libcurl, which we do not link
    JUCE_USE_FLAC=0                 # Debian's JUCE would need the system libFLAC
    JUCE_USE_OGGVORBIS=0            # ... and the system libvorbis
    JUCE_DISPLAY_SPLASH_SCREEN=0    # the project is GPLv3
    JUCE_MODAL_LOOPS_PERMITTED=1    # synchronous popup menus and dialogs
    JUCE_VST3_CAN_REPLACE_VST2=1    # VST2-compatible class ids and state chunks
    JUCE_LOG_ASSERTIONS=1           # tests turn logged assertions into failures
)

# Warnings for our own sources only; JUCE's sources keep their own.
set(QUOREL_WARNING_FLAGS -Wall -Wextra -Werror=deprecated-declarations)

# JUCE's modules, compiled once for everything that links them: the product
# library (and through it the bundles, tests, benchmarks and tools) and the
# stand-in host. Each program or bundle still carries a copy of its own, with
# hidden symbols; only the compiling is shared.
#
# VST3 hosting is on for all of them, because the stand-in host needs it. In
# a bundle it changes nothing that runs: the hosting classes are compiled in
# but never used, and the VST3 SDK's own sources, which the plug-in client
# otherwise compiles in beside itself, come from this library instead (the
# client then includes the SDK's headers only), built from the same files.
function(quorel_add_juce_library target)
    add_library(${target} STATIC)
    target_compile_definitions(${target} PUBLIC ${QUOREL_JUCE_DEFINITIONS} JUCE_PLUGINHOST_VST3=1)
    # The VST2-compatible layout JUCE's VST3 client writes
    # (JUCE_VST3_CAN_REPLACE_VST2), which Debian's JUCE lacks.
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/platform/vst2compat)
    target_link_libraries(${target}
        PRIVATE ${ARGN}
        PUBLIC  juce::pkgconfig_JUCE_IMG_LINUX_DEPS   # Debian's JUCE decodes PNG/JPEG with system libs
                juce::juce_recommended_config_flags)
    # Everything that links it sees the modules' headers and settings, without
    # adding the module sources a second time.
    target_include_directories(${target} INTERFACE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} INTERFACE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# Over half of compiling one of our files is parsing JUCE's headers. A target
# whose sources are all ours compiles them in batches, each batch one unit
# that parses the headers once; our warnings go on the whole target, since
# CMake keeps a file with options of its own out of the batches. Files of one
# such target never give two things at file scope the same name (in anonymous
# namespaces too): a batch would see both. (The test programs stay file by
# file: their files each keep helpers of the same names.)
#
# In a batch each file is an included one, where GCC takes a class that holds
# a type of the file's anonymous namespace for a header's mistake; in a file
# of its own that is as intended.
function(quorel_unity_build target)
    target_compile_options(${target} PRIVATE ${QUOREL_WARNING_FLAGS}
        $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
endfunction()

# Applies our warning flags to the listed source files (in a target that
# also compiles sources of JUCE's).
function(quorel_own_sources)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${QUOREL_WARNING_FLAGS}")
endfunction()

# A bundle exports the VST3 entry points and nothing else: every other symbol
# (ours, JUCE's, the embedded resources, inline templates from system
# headers) stays inside it, so that no other plug-in or the host can bind to
# it, and ours never bind to theirs.
function(quorel_export_entry_points_only target)
    set(script ${PROJECT_SOURCE_DIR}/cmake/vst3-exports.map)
    target_link_options(${target} PRIVATE "-Wl,--version-script=${script}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
    set_target_properties(${target} PROPERTIES
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# CTest runs Steinberg's validator (-e) and pluginval at strictness 10 on a
# bundle when the tools are at hand: QUOREL_VALIDATORS_DIR (cache or
# environment), else shared/tools beside the checkout. Without them the
# tests are reported as skipped.
set(QUOREL_VALIDATORS_DIR "${PROJECT_SOURCE_DIR}/../shared/tools" CACHE PATH "Folder holding pluginval and vst3-validator")
function(quorel_add_validator_tests edition bundle_target)
    get_target_property(bundle ${bundle_target} JUCE_PLUGIN_ARTEFACT_FILE)
    foreach(kind vst3 pluginval)
        set(name Validators.${kind}.${edition})
        add_test(NAME ${name}
            COMMAND ${CMAKE_COMMAND} -DKIND=${kind} -DTOOLS=${QUOREL_VALIDATORS_DIR} -DBUNDLE=${bundle}
                    -DSCRATCH=${PROJECT_BINARY_DIR}/test-tmp/${name}
                    -P ${PROJECT_SOURCE_DIR}/cmake/RunValidator.cmake)
        set_tests_properties(${name} PROPERTIES
            LABELS integration SKIP_REGULAR_EXPRESSION "SKIPPED:" TIMEOUT 1900 RESOURCE_LOCK x-display
                       COST 30 ${QUOREL_BUSY_TEST})
    endforeach()
endfunction()
