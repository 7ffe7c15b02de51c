# `cpack -G DEB` in the build folder: a Debian package of what `cmake --install` puts in
# place. The libraries the program links come from dpkg-shlibdeps; what it loads at run
# time by name (QML modules, the window system plugins, fonts) is listed here.
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VENDOR "The Corvane developers")
# Corvane has no maintainer address of its own yet: a distributor sets theirs here. The
# default is in the reserved .invalid domain, so that mail to it fails at once instead of
# reaching a stranger.
set(CORVANE_PACKAGE_MAINTAINER "The Corvane developers <maintainers@corvane.invalid>"
    CACHE STRING "Maintainer field of the Debian package: Name <address>")
set(CPACK_PACKAGE_CONTACT "${CORVANE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CORVANE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shows how a device charges")
# The Description field's lines: cpack puts the summary first and indents these.
set(CPACK_PACKAGE_DESCRIPTION "Corvane shows the power coming in from the charger, the power going into the
battery and what is lost on the way, the charger's USB Power Delivery menu,
every temperature sensor, thermal throttling, the batteries of accessories and
a history of charges, which a background recorder keeps while no window is
open. It reads sysfs, UPower and power-profiles-daemon.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Installed into a staging DESTDIR, so that what is written at install time (the recorder's
# unit naming /usr/bin/corvane) sees the prefix the package installs to.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
# Only the program: the test programs are not installed.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The first packaging of this version; the version of the package is 0.1.0-1.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qml6-module-qtqml, qml6-module-qtqml-workerscript, qml6-module-qtquick, \
qml6-module-qtquick-controls, qml6-module-qtquick-templates, qml6-module-qtquick-layouts, \
qml6-module-qtquick-shapes, qml6-module-qtquick-window, qml6-module-qtquick-dialogs, \
qml6-module-qt-labs-folderlistmodel, qt6-qpa-plugins, \
fonts-material-design-icons-iconfont, fonts-dejavu-core, pkexec")
# The readers ask UPower and power-profiles-daemon over the system bus and hold the screen
# on through the session bus: without them the pages say what is missing. Qt's own
# translations put the file dialog in the same language as the rest of the window.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "dbus, upower, power-profiles-daemon, qt6-wayland, qt6-translations-l10n")
# The charge-limit helper's unit is enabled at installation, so that a limit chosen in the
# window comes back at the next boot; with no limit chosen it does nothing. Purging the package
# removes the kept limit.
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/postinst
               ${PROJECT_BINARY_DIR}/packaging/debian/postinst COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/postrm
               ${PROJECT_BINARY_DIR}/packaging/debian/postrm COPYONLY)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_BINARY_DIR}/packaging/debian/postinst ${PROJECT_BINARY_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The Debian changelog belongs to the package, not to `cmake --install`: cpack runs this
# script into its staging folder before it installs the project there.
set(CPACK_CORVANE_DEBIAN_CHANGELOG ${CORVANE_DEBIAN_CHANGELOG})
set(CPACK_INSTALL_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/install_debian_changelog.cmake)
include(CPack)
