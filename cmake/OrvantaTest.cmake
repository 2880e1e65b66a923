# orvanta_add_test(<name> SOURCES <files...> [LIBS <targets...>])
# Builds one Qt Test executable and registers it with CTest. Every test runs headless and keeps
# its settings in a private folder inside the build tree, never in the user's configuration, and
# any Qt warning the test did not expect fails it (cmake/RunQtTest.cmake).
function(orvanta_add_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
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
endfunction()
