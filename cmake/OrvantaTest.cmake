# orvanta_add_test(<name> SOURCES <files...> [LIBS <targets...>] [X11])
# Builds one Qt Test executable and registers it with CTest. Every test runs headless, in a network
# namespace of its own that it enters before main() or it does not run (tests/support), and keeps
# its settings in a private folder inside the build tree, never in the user's configuration; any
# Qt warning the test did not expect fails it (cmake/RunQtTest.cmake). With X11 the same
# executable also runs as <name>_x11 on a virtual X server of its own, where windows stack and
# take focus as on a desktop.
function(orvanta_add_test name)
    cmake_parse_arguments(ARG "X11" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test orvanta_privatenetwork ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -DTEST_EXE=$<TARGET_FILE:${name}>
             -P ${PROJECT_SOURCE_DIR}/cmake/RunQtTest.cmake)
    set(config_home ${CMAKE_BINARY_DIR}/test-config/${name})
    file(MAKE_DIRECTORY ${config_home})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${config_home}")
    if(ARG_X11)
        add_test(NAME ${name}_x11 COMMAND ${CMAKE_COMMAND} -DTEST_EXE=$<TARGET_FILE:${name}>
                 -DTEST_LAUNCHER=${PROJECT_SOURCE_DIR}/tools/with-xvfb.sh
                 -P ${PROJECT_SOURCE_DIR}/cmake/RunQtTest.cmake)
        set(x11_config_home ${config_home}-x11)
        file(MAKE_DIRECTORY ${x11_config_home})
        set_tests_properties(${name}_x11 PROPERTIES
            TIMEOUT ${ARG_TIMEOUT}
            ENVIRONMENT "XDG_CONFIG_HOME=${x11_config_home};LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/x11-leaks.supp")
    endif()
endfunction()
