# The charge-limit helper's polkit action and system unit. Both name the helper by the path it
# is installed at, known only when installing (`cmake --install --prefix DIR`, or /usr in the
# Debian package), so they are written then, as the recorder's unit is.
include(GNUInstallDirs)

set(CORVANE_CHARGE_LIMIT_UNIT_TEMPLATE ${PROJECT_SOURCE_DIR}/data/corvane-charge-limit.service.in)
set(CORVANE_CHARGE_LIMIT_POLICY_TEMPLATE
    ${PROJECT_SOURCE_DIR}/data/io.github.corvane.Corvane.charge-limit.policy.in)
set(installed_helper_unit ${PROJECT_BINARY_DIR}/data/installed/corvane-charge-limit.service)
set(installed_helper_policy ${PROJECT_BINARY_DIR}/data/installed/io.github.corvane.Corvane.charge-limit.policy)
install(CODE "
    set(CORVANE_CHARGE_LIMIT_HELPER \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/corvane/corvane-charge-limit\")
    configure_file(\"${CORVANE_CHARGE_LIMIT_UNIT_TEMPLATE}\" \"${installed_helper_unit}\" @ONLY)
    configure_file(\"${CORVANE_CHARGE_LIMIT_POLICY_TEMPLATE}\" \"${installed_helper_policy}\" @ONLY)
")
# System units go to lib/systemd/system under the prefix, polkit actions to
# share/polkit-1/actions: where systemd and polkit look for what a package brings.
install(FILES ${installed_helper_unit} DESTINATION lib/systemd/system)
install(FILES ${installed_helper_policy} DESTINATION ${CMAKE_INSTALL_DATADIR}/polkit-1/actions)

if(CORVANE_BUILD_TESTS)
    # The same files naming the helper in the build tree, for the validators.
    set(CORVANE_CHARGE_LIMIT_HELPER "$<TARGET_FILE:corvane-charge-limit>")
    foreach(template ${CORVANE_CHARGE_LIMIT_UNIT_TEMPLATE} ${CORVANE_CHARGE_LIMIT_POLICY_TEMPLATE})
        get_filename_component(name ${template} NAME_WLE)
        configure_file(${template} ${PROJECT_BINARY_DIR}/data/build-tree/${name}.in @ONLY)
        file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/data/build-tree/${name}
             INPUT ${PROJECT_BINARY_DIR}/data/build-tree/${name}.in)
    endforeach()
    find_program(SYSTEMD_ANALYZE systemd-analyze)
    if(SYSTEMD_ANALYZE)
        add_test(NAME charge_limit_unit_verifies
                 COMMAND ${SYSTEMD_ANALYZE} verify --man=no
                         ${PROJECT_BINARY_DIR}/data/build-tree/corvane-charge-limit.service)
    else()
        message(STATUS "systemd-analyze not found: the charge-limit unit is not verified")
    endif()
    find_program(XMLLINT xmllint)
    set(polkit_dtd /usr/share/polkit-1/policyconfig-1.dtd)
    if(XMLLINT AND EXISTS ${polkit_dtd})
        add_test(NAME charge_limit_policy_validates
                 COMMAND ${XMLLINT} --noout --nonet --dtdvalid ${polkit_dtd}
                         ${PROJECT_BINARY_DIR}/data/build-tree/io.github.corvane.Corvane.charge-limit.policy)
    else()
        message(STATUS "xmllint or polkit's DTD not found: the polkit action is not validated")
    endif()
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    add_test(NAME charge_limit_installed_files
             COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/privileged/installed_files_test.py
                     ${PROJECT_BINARY_DIR}/data/build-tree/io.github.corvane.Corvane.charge-limit.policy
                     ${PROJECT_BINARY_DIR}/data/build-tree/corvane-charge-limit.service
                     $<TARGET_FILE:corvane-charge-limit>)
endif()
