# The installed tree, the same at any prefix and in the Debian package:
#   lib/shelvana/Shelvana.app              the bundle, companions inside
#   bin/shelvana                           a relative link to the bundle's program
#   share/applications/<name>.desktop      menu entries, Exec written at install time
#   share/icons/hicolor/*/apps/shelvana.*  the program's icon
#   share/man/man1/shelvana.1.gz           the manual page
#   share/doc/shelvana/                    copyright and changelog
include(GNUInstallDirs)

# The folder, under the prefix, that holds Shelvana.app. The program finds its
# companions and other applications relative to its own bundle.
set(SHV_INSTALL_BUNDLE_DIR "lib/shelvana")

# shv_install_link(PROGRAM <path under the prefix> NAME <command name>)
# A command in bin/ that is a relative link to the program, so it survives any prefix.
function(shv_install_link)
  cmake_parse_arguments(L "" "PROGRAM;NAME" "" ${ARGN})
  file(RELATIVE_PATH target "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${L_PROGRAM}")
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${L_NAME}\")
    message(STATUS \"Installing: \${link} -> ${target}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(CREATE_LINK [[${target}]] \"\${link}\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${link}\")")
endfunction()

# shv_install_desktop_entry(TEMPLATE <file.desktop.in> PROGRAM <path under the prefix>)
# A menu entry named after its template, whose Exec starts the program where it was
# actually installed (the prefix given to `cmake --install`, not the configured one).
# The companions' entries come the same way.
function(shv_install_desktop_entry)
  cmake_parse_arguments(E "" "TEMPLATE;PROGRAM" "" ${ARGN})
  get_filename_component(template "${E_TEMPLATE}" ABSOLUTE)
  get_filename_component(name "${E_TEMPLATE}" NAME_WLE)
  install(CODE "
    set(SHV_DESKTOP_TEMPLATE [[${template}]])
    set(SHV_DESKTOP_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${E_PROGRAM}\")
    set(SHV_DESKTOP_ENTRY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/${name}\")
    include([[${PROJECT_SOURCE_DIR}/cmake/WriteDesktopEntry.cmake]])")
endfunction()
