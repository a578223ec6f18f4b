# JUCE settings shared by every target that compiles JUCE code. Each JUCE copy
# (the product library and the stand-in host's) must see the same flags, or the
# objects that meet in one binary disagree about JUCE's classes.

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

# Compiles the JUCE modules given once into `target` (a static library) and
# passes their include paths and definitions on to everything that links it,
# without adding the module sources a second time.
function(quorel_embed_juce target)
    target_link_libraries(${target}
        PRIVATE ${ARGN}
        PUBLIC  juce::pkgconfig_JUCE_IMG_LINUX_DEPS   # Debian's JUCE decodes PNG/JPEG with system libs
                juce::juce_recommended_config_flags)
    target_include_directories(${target} INTERFACE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} INTERFACE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# Applies our warning flags to the listed source files.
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
            LABELS integration SKIP_REGULAR_EXPRESSION "SKIPPED:" TIMEOUT 1900 RESOURCE_LOCK x-display)
    endforeach()
endfunction()
