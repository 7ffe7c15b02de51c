# The settings sheet in German, with nothing but LANG saying so: the run must not need the
# C library's de_DE locale, which many machines lack.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=LC_ALL --unset=LC_MESSAGES --unset=LANGUAGE
            LANG=de_DE.UTF-8 QT_QPA_PLATFORM=offscreen
            ${CORVANE} --demo --speed 0 --screenshot ${WORK_DIR}/shots --screenshot-ticks 3
            --data-dir ${WORK_DIR}/data
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the screenshot run ended with ${status}: ${out}${err}")
endif()
file(READ ${WORK_DIR}/shots/settings.txt settings)
string(TOLOWER "${settings}" settings) # panel titles are drawn upper-cased
foreach(german "einstellungen" "fertig" "akkuenergie")
    string(FIND "${settings}" "${german}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "settings.txt lacks the German '${german}':\n${settings}")
    endif()
endforeach()
foreach(english "done\n" "battery energy")
    string(FIND "${settings}" "${english}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "settings.txt still says '${english}' in English:\n${settings}")
    endif()
endforeach()
