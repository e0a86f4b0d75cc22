# The Debian package: `cpack --config BUILD/CPackConfig.cmake` (or the
# `package` target) turns a build folder into braxolin_VERSION_ARCH.deb.
# tools/deb makes the one for users from a Release build for /usr.
#
# CPack installs the project with its ordinary install rules into a staging
# folder, then deb_stage.cmake adds what only a Debian package carries (the
# documentation folder, compressed manual pages). The package has no
# maintainer scripts: installing it writes nothing outside its own files,
# and every user's folder is set up by their own first `braxolin`.

if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  # The programs look for their help file at the configured data folder
  # first and then beside themselves, so a package of this build works, but
  # a package for users is configured for where it is installed.
  message(STATUS "Debian package: this build is configured for ${CMAKE_INSTALL_PREFIX}; "
    "tools/deb makes the package for users (configured for /usr)")
endif()

set(BX_DEB_MAINTAINER "Braxolin developers <braxolin@users.noreply.example>" CACHE STRING
  "Maintainer field of the Debian package (name <address>)")

set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_PACKAGE_NAME braxolin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen text-mode menu system with push buttons")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
Braxolin is an 80 x 25 menu system for the terminal. Its main screen
shows up to 18 categories as push buttons, each holding up to 18
programs; choosing one starts the program, after optional prompts for
its command line or a file name, and the menu comes back at the same
button when it ends. Menus and settings are maintained from inside, and
every screen has help.

Built in are a two-pane file handler with an editor and a viewer, a
screen blanker, a clock and month calendar, a contact manager that
dials a modem and imports vCard and CSV files, and a label manager that
prints on continuous stock or on sheets (PDF).

The menu, contact and label tables are dBASE III files. Programs are
started through DOS batch files, run by bxcmd, a small DOS command
interpreter with a DOS prompt; `menu` starts the menu.]=])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BX_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# What the programs link comes from dpkg-shlibdeps. cairo is loaded only
# when a label sheet is written as PDF (platform/pdf_text.cpp), so no link
# names it: the menu runs without it, hence a recommendation. DOSBox runs
# the DOS programs Braxolin cannot run itself; `lp` and `lpstat` print;
# `tree` is the default menus' TREE entry.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcairo2")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "dosbox, cups-client, tree")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# The static libraries linked into the programs: their licences ask for
# their notices to travel with the binaries (deb_stage.cmake copies them
# into the copyright file). Read from the libraries of this folder, where
# the programs and the layers they link are made, so that one linked in
# later is covered too.
set(CPACK_BX_STATIC_LIBS "")
get_property(bx_targets DIRECTORY "${CMAKE_SOURCE_DIR}" PROPERTY BUILDSYSTEM_TARGETS)
foreach(bx_target IN LISTS bx_targets)
  get_target_property(bx_libs ${bx_target} LINK_LIBRARIES)
  foreach(bx_lib IN LISTS bx_libs)
    if(bx_lib MATCHES "^/.*\\.a$")
      list(APPEND CPACK_BX_STATIC_LIBS "${bx_lib}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES CPACK_BX_STATIC_LIBS)
set(CPACK_BX_SOURCE_DIR "${CMAKE_SOURCE_DIR}")
set(CPACK_BX_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/deb_stage.cmake")

include(CPack)
