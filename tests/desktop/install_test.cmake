# Installs the build into a fresh prefix and checks what a desktop reads there: the files
# are in their places and agree with one another, the launcher entry and the metainfo
# pass their validators, the installed program runs, the manual page has every option of
# the README and reads without a warning.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
set(id io.github.corvane.Corvane)

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${status}): ${err}")
endif()

set(desktop ${prefix}/share/applications/${id}.desktop)
set(metainfo ${prefix}/share/metainfo/${id}.metainfo.xml)
foreach(file bin/corvane share/applications/${id}.desktop share/metainfo/${id}.metainfo.xml
             share/icons/hicolor/scalable/apps/${id}.svg
             share/icons/hicolor/symbolic/apps/${id}-symbolic.svg
             share/man/man1/corvane.1)
    if(NOT EXISTS ${prefix}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

# The entry starts the installed program, shows the installed icon, and the metainfo
# launches this entry: a mismatch anywhere leaves the launcher or the software centre
# with nothing to show.
file(READ ${desktop} entry)
foreach(expected "Exec=corvane\n" "Icon=${id}\n" "Categories=System;Monitor;\n")
    string(FIND "${entry}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the desktop entry lacks '${expected}'")
    endif()
endforeach()
file(READ ${metainfo} meta)
foreach(expected "<id>${id}</id>" "<launchable type=\"desktop-id\">${id}.desktop</launchable>"
                 "<binary>corvane</binary>")
    string(FIND "${meta}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the metainfo lacks '${expected}'")
    endif()
endforeach()

if(DESKTOP_FILE_VALIDATE)
    execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${desktop}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
        message(FATAL_ERROR "desktop-file-validate: ${out}${err}")
    endif()
else()
    message(FATAL_ERROR "desktop-file-validate is missing (desktop-file-utils; scripts/deps.sh installs it)")
endif()
if(APPSTREAMCLI)
    execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${metainfo}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "appstreamcli validate: ${out}${err}")
    endif()
else()
    message(FATAL_ERROR "appstreamcli is missing (appstream; scripts/deps.sh installs it)")
endif()

# The recorder's user unit starts the program where this install put it.
file(READ ${prefix}/lib/systemd/user/corvane-recorder.service unit)
if(NOT unit MATCHES "\nExecStart=${prefix}/bin/corvane --recorder\n")
    message(FATAL_ERROR "the installed unit does not start ${prefix}/bin/corvane:\n${unit}")
endif()

# The charge-limit helper, and the polkit action and system unit that name it where this
# install put it.
set(helper ${prefix}/libexec/corvane/corvane-charge-limit)
if(NOT EXISTS ${helper})
    message(FATAL_ERROR "not installed: ${helper}")
endif()
file(READ ${prefix}/lib/systemd/system/corvane-charge-limit.service unit)
if(NOT unit MATCHES "\nExecStart=${helper} apply-stored\n")
    message(FATAL_ERROR "the installed system unit does not start ${helper}:\n${unit}")
endif()
file(READ ${prefix}/share/polkit-1/actions/io.github.corvane.Corvane.charge-limit.policy policy)
string(FIND "${policy}" "<annotate key=\"org.freedesktop.policykit.exec.path\">${helper}</annotate>" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the installed polkit action does not name ${helper}:\n${policy}")
endif()

execute_process(COMMAND ${prefix}/bin/corvane --version
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
if(NOT status EQUAL 0 OR NOT out MATCHES "${VERSION}")
    message(FATAL_ERROR "the installed corvane --version gave ${status}: '${out}' '${err}'")
endif()

# Every option of the README's table is an entry of the manual page.
file(READ ${prefix}/share/man/man1/corvane.1 page)
file(STRINGS ${README} rows REGEX "^\\| `--[a-z-]+")
if(NOT rows)
    message(FATAL_ERROR "no option rows found in ${README}")
endif()
foreach(row ${rows})
    string(REGEX MATCH "^\\| `--([a-z-]+)" _ "${row}")
    string(REPLACE "-" "\\-" option "${CMAKE_MATCH_1}") # roff's minus signs
    string(FIND "${page}" "\\fB\\-\\-${option}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the manual page lacks --${CMAKE_MATCH_1}")
    endif()
endforeach()
if(GROFF)
    execute_process(COMMAND ${GROFF} -man -Tutf8 -ww -z ${prefix}/share/man/man1/corvane.1
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0 OR NOT err STREQUAL "")
        message(FATAL_ERROR "groff warns about the manual page: ${err}")
    endif()
endif()
