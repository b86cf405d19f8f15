# Installation layout and the Debian package: `cmake --install` and `cpack` (in the build
# directory) put the same files in the same places.
include(GNUInstallDirs)

# Debian keeps manual pages and changelogs gzipped, without a time stamp in the header so
# that the same sources give the same package. Done when configuring, so that the files are
# there whatever target was built; a change to either source configures again.
find_program(KESTRUM_GZIP gzip REQUIRED)
foreach(doc docs/kestrum.1 docs/changelog)
  get_filename_component(name ${doc} NAME)
  execute_process(COMMAND ${KESTRUM_GZIP} -9nc ${PROJECT_SOURCE_DIR}/${doc}
                  OUTPUT_FILE ${PROJECT_BINARY_DIR}/${name}.gz COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${doc})
endforeach()

install(TARGETS kestrum RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/kestrum.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(KESTRUM_BASH_COMPLETION)
  # Where bash-completion looks for a command's completion when it is first completed.
  install(FILES ${KESTRUM_BASH_COMPLETION} RENAME kestrum
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/example/KESTRUM.CFG ${PROJECT_SOURCE_DIR}/example/ACTIVITY.template
              ${PROJECT_SOURCE_DIR}/example/STANDARD.TPL ${PROJECT_SOURCE_DIR}/example/LASTCALL.TPL
        DESTINATION ${CMAKE_INSTALL_DATADIR}/kestrum)
# The README with the guide's pages and pictures it links to, so that its links work where it is
# installed too.
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/copyright
              ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The guide's pages, each installed beside the others.
file(GLOB KESTRUM_GUIDE_PAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${KESTRUM_GUIDE_PAGES} ${PROJECT_SOURCE_DIR}/docs/bulletin.png
              ${PROJECT_SOURCE_DIR}/docs/webpage.png
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrum)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Debian wants a name and a mail address.
set(KESTRUM_MAINTAINER "KESTRUM developers <kestrum@example.org>")
set(CPACK_PACKAGE_VENDOR "KESTRUM developers")
set(CPACK_PACKAGE_CONTACT "${KESTRUM_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "daily caller activity bulletins for a bulletin board system")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "kestrum reads the activity log of a bulletin board system, picks out today's\n"
  "calls and writes today's caller activity bulletin twice: as a CP437 text\n"
  "bulletin and as an ANSI-colour bulletin, with CR LF line ends, ready to be\n"
  "shown by DOS-era board software. A seven-line parameter file configures it;\n"
  "it is meant to be run by a scheduler or after each call.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KESTRUM_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps (from dpkg-dev) computes exact dependencies; CPack also needs `file` for it.
find_program(KESTRUM_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(KESTRUM_FILE_COMMAND file)
if(KESTRUM_DEBIAN_ARCH)
  # A cross build (the toolchain names the Debian architecture): dpkg-shlibdeps knows only
  # this machine's C library, so the package asks for the newest glibc symbol version the
  # program uses, read from it when cpack runs.
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${KESTRUM_DEBIAN_ARCH})
  set(CPACK_KESTRUM_OBJDUMP ${CMAKE_OBJDUMP})
  set(CPACK_KESTRUM_PROGRAM ${PROJECT_BINARY_DIR}/kestrum)
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/glibc_depends.cmake)
elseif(KESTRUM_DPKG_SHLIBDEPS AND KESTRUM_FILE_COMMAND)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  # The C++ runtime is linked into the program (see kestrum_static_runtime).
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6")
endif()

include(CPack)
