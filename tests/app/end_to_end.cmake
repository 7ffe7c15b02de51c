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

# The demo's history taken out: a spreadsheet's CSV (one line per sample under a header)
# and the session file's own JSON.
foreach(format csv json)
    execute_process(COMMAND ${CORVANE} --export ${WORK_DIR}/sessions.${format} --data-dir ${WORK_DIR}/data
                    RESULT_VARIABLE status ERROR_VARIABLE err TIMEOUT 60)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "--export ${format} ended with ${status}: ${err}")
    endif()
endforeach()
execute_process(
    COMMAND python3 -c [=[
import csv, json, sys
work = sys.argv[1]
stored = json.load(open(work + "/data/charge-sessions.json"))
exported = json.load(open(work + "/sessions.json"))
assert exported == stored, "the JSON export differs from the session file"
rows = list(csv.DictReader(open(work + "/sessions.csv", newline="")))
samples = [s for session in stored for s in session["samples"]]
assert len(rows) == len(samples), (len(rows), len(samples))
for row, sample in zip(rows, samples):
    assert row["session_id"] == stored[0]["id"]
    assert int(row["percent"]) == sample["percent"]
    assert float(row["battery_w"]) == sample["batteryWatts"]
    assert float(row["input_w"]) == sample["inputWatts"]
    assert row["sample_date_utc"].endswith("Z")
    assert row["throttled"] in ("true", "false")
]=] ${WORK_DIR}
    RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the exported files do not read back: ${err}")
endif()

# Standard output that takes nothing: the failure is said in one line and the status is 1.
foreach(arguments "--export;-;--data-dir;${WORK_DIR}/data" "--demo;--print;--data-dir;${WORK_DIR}/data"
                  "--version")
    execute_process(COMMAND ${CORVANE} ${arguments} OUTPUT_FILE /dev/full
                    RESULT_VARIABLE status ERROR_VARIABLE err TIMEOUT 120)
    if(NOT status EQUAL 1 OR NOT err MATCHES "cannot write to standard output")
        message(FATAL_ERROR "${arguments} into /dev/full gave status ${status}: ${err}")
    endif()
endforeach()

# An export onto a FIFO neither replaces it nor waits for a reader; one from a session file
# that is a FIFO neither hangs.
execute_process(COMMAND mkfifo ${WORK_DIR}/fifo.csv RESULT_VARIABLE made)
if(made EQUAL 0)
    execute_process(COMMAND ${CORVANE} --export ${WORK_DIR}/fifo.csv --data-dir ${WORK_DIR}/data
                    RESULT_VARIABLE status ERROR_VARIABLE err TIMEOUT 30)
    execute_process(COMMAND test -p ${WORK_DIR}/fifo.csv RESULT_VARIABLE still_fifo)
    if(NOT status EQUAL 1 OR NOT err MATCHES "a FIFO" OR NOT still_fifo EQUAL 0)
        message(FATAL_ERROR "--export onto a FIFO gave status ${status} (still a FIFO: ${still_fifo}): ${err}")
    endif()
    file(MAKE_DIRECTORY ${WORK_DIR}/fifo-data)
    execute_process(COMMAND mkfifo ${WORK_DIR}/fifo-data/charge-sessions.json)
    execute_process(COMMAND ${CORVANE} --export - --data-dir ${WORK_DIR}/fifo-data
                    RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_QUIET TIMEOUT 30)
    if(NOT status EQUAL 1 OR NOT err MATCHES "not a regular file")
        message(FATAL_ERROR "--export from a FIFO gave status ${status}: ${err}")
    endif()
endif()
