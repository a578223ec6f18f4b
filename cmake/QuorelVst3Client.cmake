# JUCE's VST3 client with the state checks and the latency notice of
# cmake/juce-vst3-client.patch.
#
# The client (juce_VST3_Wrapper.cpp) is compiled into each VST3 bundle from
# the JUCE modules. Here a copy of the system's source is patched at
# configure time and put in its place, for every VST3 plug-in of the build
# (the editions and the benchmarks' baseline bundle). The patch is applied
# strictly (no fuzz): a JUCE whose client differs around the patched code
# stops the configure with the reason, so a new JUCE shows at once whether
# the patch still holds, and the patch is then made anew against it.
#
# Reading the host's state changes (a state the plug-in refuses through
# engine/StateAcceptance.h is refused whole), and when the client asks the
# host to read the latency again; what the client writes is JUCE's own.

function(quorel_patch_vst3_client)
    set(patch_file ${PROJECT_SOURCE_DIR}/cmake/juce-vst3-client.patch)
    set(client_target juce_audio_plugin_client_VST3)
    set(work ${PROJECT_BINARY_DIR}/juce-vst3-client)

    get_target_property(modules juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    set(client_dir ${modules}/juce_audio_plugin_client)
    set(original ${client_dir}/VST3/juce_VST3_Wrapper.cpp)
    if(NOT EXISTS ${original})
        message(FATAL_ERROR "JUCE's VST3 client is not where JUCE ${JUCE_VERSION} keeps it: ${original}")
    endif()

    get_target_property(sources ${client_target} INTERFACE_SOURCES)
    set(client_unit ${client_dir}/juce_audio_plugin_client_VST3.cpp)
    list(FIND sources ${client_unit} at)
    if(at EQUAL -1)
        message(FATAL_ERROR "JUCE's ${client_target} no longer compiles ${client_unit}; "
                            "cmake/QuorelVst3Client.cmake must learn where the VST3 client is built now")
    endif()

    find_program(QUOREL_PATCH_PROGRAM patch)
    if(NOT QUOREL_PATCH_PROGRAM)
        message(FATAL_ERROR "The VST3 client is patched with 'patch' (scripts/setup.sh installs it)")
    endif()

    # Debian ships the file with CRLF line ends; the patch is plain text.
    file(READ ${original} text)
    string(REPLACE "\r\n" "\n" text "${text}")
    file(MAKE_DIRECTORY ${work}/VST3)
    file(WRITE ${work}/original.cpp "${text}")
    execute_process(
        COMMAND ${QUOREL_PATCH_PROGRAM} --batch --forward --fuzz=0 --no-backup-if-mismatch --reject-file=-
                --output=${work}/patched.cpp ${work}/original.cpp ${patch_file}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "cmake/juce-vst3-client.patch does not apply to ${original} "
                            "(JUCE ${JUCE_VERSION}):\n${output}\n"
                            "Make the patch anew for this JUCE: the checks it lists must stay.")
    endif()
    # Rewritten only when it changed, so a configure does not rebuild the bundles.
    file(COPY_FILE ${work}/patched.cpp ${work}/VST3/juce_VST3_Wrapper.cpp ONLY_IF_DIFFERENT)

    list(REMOVE_AT sources ${at})
    list(INSERT sources ${at} ${work}/VST3/juce_VST3_Wrapper.cpp)
    set_property(TARGET ${client_target} PROPERTY INTERFACE_SOURCES ${sources})
    # The client includes its neighbours as "../utility/...": found from its
    # own folder in the modules; and the interface through which it asks a
    # plug-in whether it takes a state, engine/StateAcceptance.h, from the
    # project.
    target_include_directories(${client_target} INTERFACE ${client_dir}/VST3 ${PROJECT_SOURCE_DIR})
    # Every block the client walks one flag bit per parameter (1258 here) in
    # a loop of a few instructions; where the linker happens to put that loop
    # across a cache line it runs about half as fast again, which made one
    # bundle's block callback 5-8 % slower than another's with the same code.
    # Loops start on a 32-byte boundary, so the client's cost no longer
    # depends on where it lands, in every bundle alike.
    target_compile_options(${client_target} INTERFACE -falign-loops=32)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${patch_file} ${original})
endfunction()
