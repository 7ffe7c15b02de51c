# The background recorder's systemd user unit: configured with the installed program's
# path and installed where systemd looks for units that come with a package.
include(GNUInstallDirs)

set(CORVANE_RECORDER_UNIT_TEMPLATE ${PROJECT_SOURCE_DIR}/data/corvane-recorder.service.in)
# The program's path is the one it is installed at, known only when installing:
# `cmake --install --prefix DIR` and the Debian package (prefix /usr) each name their own.
set(installed_unit ${PROJECT_BINARY_DIR}/data/installed/corvane-recorder.service)
install(CODE "
    set(CORVANE_RECORDER_BINARY \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/corvane\")
    configure_file(\"${CORVANE_RECORDER_UNIT_TEMPLATE}\" \"${installed_unit}\" @ONLY)
")
install(FILES ${installed_unit} DESTINATION lib/systemd/user)

# The same unit naming the program in the build tree, which systemd-analyze can check
# (it wants the ExecStart binary to exist).
if(CORVANE_BUILD_TESTS)
    find_program(SYSTEMD_ANALYZE systemd-analyze)
    set(CORVANE_RECORDER_BINARY "$<TARGET_FILE:corvane>")
    configure_file(${CORVANE_RECORDER_UNIT_TEMPLATE}
                   ${PROJECT_BINARY_DIR}/data/build-tree/corvane-recorder.service.in @ONLY)
    file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/data/build-tree/corvane-recorder.service
         INPUT ${PROJECT_BINARY_DIR}/data/build-tree/corvane-recorder.service.in)
    if(SYSTEMD_ANALYZE)
        add_test(NAME recorder_unit_verifies
                 COMMAND ${SYSTEMD_ANALYZE} verify --man=no
                         ${PROJECT_BINARY_DIR}/data/build-tree/corvane-recorder.service)
    else()
        message(STATUS "systemd-analyze not found: the recorder unit is not verified")
    endif()
endif()
