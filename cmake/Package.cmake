# The Debian package (scripts/package): the installed tree of cmake/Install.cmake at
# /usr, programs stripped, its library dependencies worked out by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME shelvana)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/package")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keep several photo libraries and switch between them")
set(CPACK_PACKAGE_DESCRIPTION [[
Shelvana keeps a list of photo libraries and makes the chosen one current for a
photo application and its sibling applications, then launches the application.
It locks libraries behind passwords, shows their thumbnails, statistics and
albums, searches disks for libraries and creates new ones.]])
set(CPACK_PACKAGE_CONTACT "Shelvana Developers <developers@shelvana.org>")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the programs load at run time without linking it: the keychain's secret-service
# library, the sound service's library and the image plugin that writes launcher icons. The keyring and the disk
# service answer over D-Bus; without them passwords are not kept and no disks are listed.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsecret-1-0, libcanberra0, qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring, udisks2")

include(CPack)
