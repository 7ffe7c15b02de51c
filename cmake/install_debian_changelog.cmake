# Run by cpack (CPACK_INSTALL_SCRIPTS), with CMAKE_INSTALL_PREFIX set to the staging folder
# and the prefix the package installs to: the package's own changelog,
# where Debian keeps it beside the copyright file.
file(INSTALL ${CPACK_CORVANE_DEBIAN_CHANGELOG}
     DESTINATION "${CMAKE_INSTALL_PREFIX}/share/doc/corvane"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
