# Runs the built corvane: the demo headless into a fresh data directory, then a malformed
# option. Fails with a message when a status or a result is not the expected one.
file(REMOVE_RECURSE ${WORK_DIR})

execute_process(COMMAND ${CORVANE} --demo --headless --speed 0 --data-dir ${WORK_DIR}/data
                RESULT_VARIABLE status ERROR_VARIABLE err TIMEOUT 120)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the demo run ended with ${status}: ${err}")
endif()
if(NOT err MATCHES "Demo: ")
    message(FATAL_ERROR "the demo run did not say its data are a demo: ${err}")
endif()
file(READ ${WORK_DIR}/data/charge-sessions.json sessions)
string(JSON count LENGTH "${sessions}")
string(JSON start GET "${sessions}" 0 startPercent)
string(JSON end GET "${sessions}" 0 endPercent)
if(NOT count EQUAL 1 OR NOT start EQUAL 20 OR NOT end EQUAL 100)
    message(FATAL_ERROR "expected one 20 -> 100 % session, got ${count}: ${start} -> ${end}")
endif()

execute_process(COMMAND ${CORVANE} --no-such-option
                RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT status EQUAL 2 OR NOT err MATCHES "--no-such-option" OR NOT out STREQUAL "")
    message(FATAL_ERROR "a malformed option gave status ${status}, error '${err}', output '${out}'")
endif()
