# What `cmake --install` puts where, and the Debian package built from it
# (`cpack -G DEB` in the build directory).
include(GNUInstallDirs)

install(TARGETS ferrule RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/ferrule.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
file(GLOB ferrule_docs ${CMAKE_SOURCE_DIR}/docs/*.md)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${ferrule_docs} DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The bundled example, to copy into a folder of one's own and run there:
# a run removes the report it splits.
file(GLOB ferrule_example_files ${CMAKE_SOURCE_DIR}/examples/*.TXT
     ${CMAKE_SOURCE_DIR}/examples/*.INI)
install(FILES ${ferrule_example_files} ${CMAKE_SOURCE_DIR}/examples/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
# The examples the READMEs name beside it: the paged report, the files
# each run of the example writes, the service report with its own, and the
# report grouped by salesperson whose help files carry line patterns, with
# its own expected files.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/paged ${CMAKE_SOURCE_DIR}/examples/expected
                  ${CMAKE_SOURCE_DIR}/examples/service ${CMAKE_SOURCE_DIR}/examples/grouped
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
# The parts special-order report, the script that wrote it and its help
# file, and the files of a run and of the same report again.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/parts DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
# The bundled report printed to PDF, with its help file.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/pdf DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(CPACK_PACKAGE_NAME ferrule)
set(CPACK_PACKAGE_VENDOR "FERRULE developers")
set(CPACK_PACKAGE_CONTACT "FERRULE developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "translates line oriented report files into DIF, ASC, MRG, LTX and XLSX files")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "FERRULE reads a dealership's printed customer and vehicle listings, cuts every
field at its column as a help file says, applies record rules, checks each record
against a used-records database, and writes DIF, comma-delimited, merge or
three-space files or an Office Open XML workbook, with an exception log.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The library versions come from the binary when dpkg-shlibdeps (dpkg-dev)
# and file, which CPack needs beside it, are there; otherwise the package
# names the libraries a g++ build links.
find_program(FERRULE_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(FERRULE_FILE file)
if(FERRULE_DPKG_SHLIBDEPS AND FERRULE_FILE)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
  if(FERRULE_WORKBOOK)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", zlib1g")
  endif()
  if(FERRULE_LINE_EXPRESSIONS)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libre2-9")
  endif()
  if(FERRULE_PDF)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libpoppler-cpp0v5")
  endif()
endif()
include(CPack)
