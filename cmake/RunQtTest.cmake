# Runs one Qt Test executable (TEST_EXE), through TEST_LAUNCHER where one is given, and fails it on
# any warning Qt Test reports that the test did not expect, except the offscreen platform's notes
# about window operations it cannot do. The output is passed on as the test writes it, not kept
# until it ends: a test that CTest stops at its time limit still shows how far it got.
execute_process(COMMAND ${TEST_LAUNCHER} ${TEST_EXE} OUTPUT_VARIABLE out ERROR_VARIABLE out
                ECHO_OUTPUT_VARIABLE ECHO_ERROR_VARIABLE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${TEST_EXE} exited with ${rc}")
endif()
string(REGEX MATCHALL "(QWARN|QCRITICAL|QFATAL)[^\n]*" warnings "${out}")
foreach(line IN LISTS warnings)
    if(NOT line MATCHES "This plugin does not support")
        message(FATAL_ERROR "unexpected Qt warning: ${line}")
    endif()
endforeach()
