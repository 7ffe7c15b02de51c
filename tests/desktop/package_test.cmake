# Makes the Debian package from the build and reads it back: the program and its desktop
# files are inside, the libraries and the modules it loads at run time are dependencies,
# nothing of the build's tools is, and lintian finds no error in it.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}
                WORKING_DIRECTORY ${BUILD_DIR}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cpack -G DEB failed (${status}): ${out}${err}")
endif()
file(GLOB packages ${WORK_DIR}/corvane_*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one package in ${WORK_DIR}, found: ${packages}")
endif()

execute_process(COMMAND ${DPKG_DEB} --field ${packages} Depends
                OUTPUT_VARIABLE depends RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb cannot read ${packages}")
endif()
foreach(needed libqt6quick6 libqt6dbus6 libqt6quickcontrols2-6 qml6-module-qtquick-controls
               qml6-module-qtquick-layouts qml6-module-qtquick-shapes qt6-qpa-plugins
               fonts-material-design-icons-iconfont fonts-dejavu-core pkexec)
    string(REGEX MATCH "(^|[ ,])${needed}([ ,(]|$)" found "${depends}")
    if(NOT found)
        message(FATAL_ERROR "the package does not depend on ${needed}: ${depends}")
    endif()
endforeach()
string(REGEX MATCH "(-dev|cmake|ninja|g\\+\\+|googletest|gtest)([ ,(]|$)" tool "${depends}")
if(tool)
    message(FATAL_ERROR "the package depends on a build tool (${tool}): ${depends}")
endif()

execute_process(COMMAND ${DPKG_DEB} --contents ${packages} OUTPUT_VARIABLE contents)
foreach(file usr/bin/corvane usr/share/applications/io.github.corvane.Corvane.desktop
             usr/share/metainfo/io.github.corvane.Corvane.metainfo.xml
             usr/share/man/man1/corvane.1.gz usr/share/doc/corvane/copyright
             usr/share/doc/corvane/changelog.Debian.gz
             usr/share/icons/hicolor/16x16/apps/io.github.corvane.Corvane.png)
    string(FIND "${contents}" "./${file}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the package lacks /${file}:\n${contents}")
    endif()
endforeach()
# The recorder's user unit where systemd looks for a package's units, starting the
# program where the package puts it.
string(FIND "${contents}" "./usr/lib/systemd/user/corvane-recorder.service\n" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the package lacks the recorder's unit in /usr/lib/systemd/user:\n${contents}")
endif()
execute_process(COMMAND ${DPKG_DEB} --fsys-tarfile ${packages} OUTPUT_FILE ${WORK_DIR}/files.tar)
file(ARCHIVE_EXTRACT INPUT ${WORK_DIR}/files.tar DESTINATION ${WORK_DIR}/files
     PATTERNS ./usr/lib/systemd/user/corvane-recorder.service
              ./usr/share/doc/corvane/changelog.Debian.gz)
file(READ ${WORK_DIR}/files/usr/lib/systemd/user/corvane-recorder.service unit)
if(NOT unit MATCHES "\nExecStart=/usr/bin/corvane --recorder \\$CORVANE_RECORDER_OPTIONS\n")
    message(FATAL_ERROR "the packaged unit does not start /usr/bin/corvane:\n${unit}")
endif()
# The charge-limit helper, its polkit action and its system unit, all naming /usr/libexec;
# the helper is not setuid (pkexec and the unit give it root), and the unit is enabled by the
# package's own script.
set(helper /usr/libexec/corvane/corvane-charge-limit)
set(policy usr/share/polkit-1/actions/io.github.corvane.Corvane.charge-limit.policy)
set(system_unit usr/lib/systemd/system/corvane-charge-limit.service)
string(REGEX MATCH "-rwxr-xr-x root/root[^\n]* [.]${helper}\n" helper_entry "${contents}")
if(NOT helper_entry)
    message(FATAL_ERROR "the package lacks ${helper} as a plain root-owned program:\n${contents}")
endif()
file(ARCHIVE_EXTRACT INPUT ${WORK_DIR}/files.tar DESTINATION ${WORK_DIR}/files
     PATTERNS ./${policy} ./${system_unit})
file(READ ${WORK_DIR}/files/${policy} policy_text)
string(FIND "${policy_text}" "<annotate key=\"org.freedesktop.policykit.exec.path\">${helper}</annotate>" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the packaged polkit action does not name ${helper}:\n${policy_text}")
endif()
file(READ ${WORK_DIR}/files/${system_unit} unit)
if(NOT unit MATCHES "\nExecStart=${helper} apply-stored\n")
    message(FATAL_ERROR "the packaged system unit does not start ${helper}:\n${unit}")
endif()
execute_process(COMMAND ${DPKG_DEB} --info ${packages} postinst OUTPUT_VARIABLE postinst)
string(FIND "${postinst}" "deb-systemd-helper enable corvane-charge-limit.service" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the package does not enable the charge-limit unit:\n${postinst}")
endif()

string(FIND "${contents}" "_tests" at)
if(NOT at EQUAL -1)
    message(FATAL_ERROR "the package holds a test program:\n${contents}")
endif()

# The package's version is the one its changelog's latest entry gives.
execute_process(COMMAND ${DPKG_DEB} --field ${packages} Version OUTPUT_VARIABLE version
                OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND gzip -dc ${WORK_DIR}/files/usr/share/doc/corvane/changelog.Debian.gz
                OUTPUT_VARIABLE changelog)
if(NOT changelog MATCHES "^corvane \\(${version}\\) ")
    message(FATAL_ERROR "the package is ${version}, its changelog begins:\n${changelog}")
endif()

if(LINTIAN)
    # Errors fail the test; the warnings and notes are printed for whoever reads the log.
    # Lintian refuses to run as root unless told that it may.
    execute_process(COMMAND ${LINTIAN} --allow-root --display-info --fail-on error ${packages}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
    message(STATUS "lintian on ${packages}:\n${out}${err}")
    string(REGEX MATCHALL "(^|\n)E: [^\n]*" errors "${out}")
    if(NOT status EQUAL 0 OR errors)
        message(FATAL_ERROR "lintian finds errors in the package (${status}):\n${out}${err}")
    endif()
else()
    message(FATAL_ERROR "lintian is missing (scripts/deps.sh installs it)")
endif()
