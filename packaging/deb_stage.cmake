# Run by CPack between staging the install and building the .deb: makes the
# staged tree what a Debian package holds beyond `cmake --install` (Debian
# policy 10.1, 12.3, 12.5, 12.7): programs stripped, manual pages
# compressed, and /usr/share/doc/braxolin with the README, the copyright
# file and a changelog.

set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${root}/share/doc/${CPACK_PACKAGE_NAME}")
set(src "${CPACK_BX_SOURCE_DIR}")
set(gzip gzip -9nf)

function(bx_gzip file)
  execute_process(COMMAND ${gzip} "${file}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip ${file}: ${rc}")
  endif()
endfunction()

# The programs stripped as Debian strips them (dh_strip): no symbols, no
# debug sections, and no compiler notes either.
file(GLOB programs "${root}/bin/*")
foreach(program IN LISTS programs)
  if(IS_SYMLINK "${program}")
    continue()
  endif()
  file(READ "${program}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND "${CPACK_BX_STRIP}" --remove-section=.comment --remove-section=.note
      "${program}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "strip ${program}: ${rc}")
    endif()
  endif()
endforeach()

file(GLOB pages "${root}/share/man/man*/*.[1-9]")
foreach(page IN LISTS pages)
  bx_gzip("${page}")
endforeach()

file(MAKE_DIRECTORY "${doc}")
# file(COPY), since file(INSTALL) would put DESTDIR (the staging folder) before it
file(COPY "${src}/README.md" DESTINATION "${doc}")

# The copyright file: ours, then the notices of every library linked in
# statically, as the Debian package it comes from states them.
file(READ "${src}/packaging/copyright" copyright)
set(owners "")
foreach(lib IN LISTS CPACK_BX_STATIC_LIBS)
  execute_process(COMMAND dpkg-query -S "${lib}" OUTPUT_VARIABLE owner RESULT_VARIABLE rc
    ERROR_QUIET)
  string(REGEX REPLACE ":.*" "" owner "${owner}")
  if(NOT rc EQUAL 0 OR owner STREQUAL "")
    message(FATAL_ERROR "No Debian package holds ${lib}, linked into the programs: "
      "its copyright notice cannot be carried")
  endif()
  get_filename_component(name "${lib}" NAME)
  list(APPEND owners "${owner}")
  list(APPEND libs_of_${owner} "${name}")
endforeach()
list(REMOVE_DUPLICATES owners)
if(owners)
  string(APPEND copyright "
The programs contain code of the following libraries, linked in
statically. Their copyright notices and licences follow, as the Debian
packages they were taken from state them.
")
endif()
foreach(owner IN LISTS owners)
  set(notice "/usr/share/doc/${owner}/copyright")
  if(NOT EXISTS "${notice}")
    message(FATAL_ERROR "${notice} is missing: the notice of ${owner} cannot be carried")
  endif()
  file(READ "${notice}" text)
  list(JOIN libs_of_${owner} ", " names)
  string(APPEND copyright "
------------------------------------------------------------------------
${names}, from the Debian package ${owner}:
------------------------------------------------------------------------

${text}")
endforeach()
file(WRITE "${doc}/copyright" "${copyright}")

# The changelog of a native package (no Debian revision in the version).
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE "${doc}/changelog" "\
${CPACK_PACKAGE_NAME} (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium

  * Braxolin ${CPACK_PACKAGE_VERSION}, built from its source tree.

 -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${date}
")
bx_gzip("${doc}/changelog")

# Whatever the umask of the packager, the package holds directories 0755
# and files 0644 (the programs keep the modes their install rules gave).
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(entry IN LISTS entries)
  if(IS_SYMLINK "${entry}")
    continue()
  elseif(IS_DIRECTORY "${entry}")
    file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
      GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  elseif(NOT "${entry}" MATCHES "/bin/[^/]+$")
    file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
endforeach()
