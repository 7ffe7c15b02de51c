# Installs the build into a fresh prefix and checks what a desktop reads there: the files
# are in their places and agree with one another, the launcher entry and the metainfo
# pass their validators, the icons have the size of their folders, the installed program
# runs, and the manual page is a user's: every option the program knows, the sections a
# user looks for, nothing of the build, read without a warning.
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
             share/icons/hicolor/16x16/apps/${id}.png share/icons/hicolor/24x24/apps/${id}.png
             share/icons/hicolor/32x32/apps/${id}.png
             share/man/man1/corvane.1.gz share/doc/corvane/copyright)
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
if(NOT unit MATCHES "\nExecStart=${prefix}/bin/corvane --recorder \\$CORVANE_RECORDER_OPTIONS\n")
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

# Each small icon is a PNG of its folder's size (drawn for it, not the large one scaled).
foreach(size 16 24 32)
    set(png ${prefix}/share/icons/hicolor/${size}x${size}/apps/${id}.png)
    file(READ ${png} header LIMIT 24 HEX)
    string(SUBSTRING "${header}" 0 16 signature)
    string(SUBSTRING "${header}" 32 8 width)
    string(SUBSTRING "${header}" 40 8 height)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL size OR NOT height EQUAL size)
        message(FATAL_ERROR "${png} is not a ${size} x ${size} PNG (${signature}, ${width} x ${height})")
    endif()
endforeach()

# The licence: the copyright file names GPL-3.0-or-later and where the text is; the
# metainfo says the same to software centres.
file(READ ${prefix}/share/doc/corvane/copyright copyright)
foreach(expected "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
                 "License: GPL-3.0+" "/usr/share/common-licenses/GPL-3")
    string(FIND "${copyright}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the copyright file lacks '${expected}'")
    endif()
endforeach()
foreach(expected "<project_license>GPL-3.0-or-later</project_license>"
                 "<metadata_license>CC0-1.0</metadata_license>")
    string(FIND "${meta}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the metainfo lacks '${expected}'")
    endif()
endforeach()

# The manual page, compressed as installed.
find_program(GZIP gzip REQUIRED)
execute_process(COMMAND ${GZIP} -dc ${prefix}/share/man/man1/corvane.1.gz
                OUTPUT_VARIABLE page RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the manual page does not decompress")
endif()
file(WRITE ${WORK_DIR}/corvane.1 "${page}")

# Every option the program lists in --help is an entry of the page, and every option of
# the README's table too.
execute_process(COMMAND ${prefix}/bin/corvane --help OUTPUT_VARIABLE help RESULT_VARIABLE status
                TIMEOUT 30)
string(REGEX MATCHALL "\n  (-[a-z], )?--[a-z-]+" help_options "${help}")
list(LENGTH help_options count)
if(NOT status EQUAL 0 OR count LESS 10)
    message(FATAL_ERROR "corvane --help gave ${status} and ${count} options:\n${help}")
endif()
file(STRINGS ${README} rows REGEX "^\\| `--[a-z-]+")
if(NOT rows)
    message(FATAL_ERROR "no option rows found in ${README}")
endif()
foreach(row ${rows} ${help_options})
    string(REGEX MATCH "--([a-z-]+)" _ "${row}")
    string(REPLACE "-" "\\-" option "${CMAKE_MATCH_1}") # roff's minus signs
    string(FIND "${page}" "\\fB\\-\\-${option}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the manual page lacks --${CMAKE_MATCH_1}")
    endif()
endforeach()
foreach(section SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT FILES EXAMPLES "SEE ALSO")
    string(FIND "${page}" "\n.SH ${section}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the manual page has no ${section} section")
    endif()
endforeach()
# A user's page: no source files, headers or build commands.
string(REGEX MATCH "(src/|tests/|tools/|scripts/|[A-Za-z_]+\\.h[^a-z]|cmake|ctest|cpack|\\.ts[^a-z])" inside "${page}")
if(inside)
    message(FATAL_ERROR "the manual page speaks of the build or the source ('${inside}')")
endif()

if(GROFF)
    execute_process(COMMAND ${GROFF} -man -Tutf8 -ww -z ${WORK_DIR}/corvane.1
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0 OR NOT err STREQUAL "")
        message(FATAL_ERROR "groff warns about the manual page: ${err}")
    endif()
endif()
