# What `cmake --install` puts where, and the two Debian packages `make package`
# builds from it: "quorvel" (the window, the tool, the Help text, the datum
# shift grid, the menu entry, icon and manual pages) and "libostrel-dev" (the library, its headers,
# and the CMake and pkg-config files).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(QUORVEL_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/quorvel)

# --- The library, for other projects -------------------------------------
install(TARGETS ostrel EXPORT OstrelTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
foreach(area geodesy grids datum runtime notation)
  if(EXISTS ${CMAKE_SOURCE_DIR}/src/${area})
    install(DIRECTORY src/${area} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ostrel
      COMPONENT dev FILES_MATCHING PATTERN "*.h")
  endif()
endforeach()
install(EXPORT OstrelTargets NAMESPACE Ostrel::
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Ostrel COMPONENT dev)
configure_package_config_file(cmake/OstrelConfig.cmake.in
  ${CMAKE_BINARY_DIR}/OstrelConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Ostrel)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/OstrelConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/OstrelConfig.cmake ${CMAKE_BINARY_DIR}/OstrelConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Ostrel COMPONENT dev)

# pkg-config: the prefix is found from the file's own place, so a copy
# installed anywhere describes itself.
file(RELATIVE_PATH OSTREL_PC_UP /usr/${CMAKE_INSTALL_LIBDIR}/pkgconfig /usr)
string(REGEX REPLACE "/$" "" OSTREL_PC_UP "${OSTREL_PC_UP}")
configure_file(packaging/ostrel.pc.in ${CMAKE_BINARY_DIR}/ostrel.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/ostrel.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

# --- The programs ----------------------------------------------------------
install(TARGETS ostrel_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
# The GIS module, where the tool looks for it: <libdir>/quorvel, found from
# the tool's own folder (../<libdir>/quorvel) wherever the tree is unpacked.
install(TARGETS ostrel_gis_module LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/quorvel
  COMPONENT runtime)
# The NAD27 <-> NAD83 shift grid and its licence, in the data folder where the
# library looks for it (<prefix>/share/quorvel).
install(FILES data/ca_nrc_ntv1_can.tif data/ca_nrc_ntv1_can.README.md
  data/ca_nrc_ntv1_can.tif.sha256
  DESTINATION ${QUORVEL_INSTALL_DATADIR} COMPONENT runtime)

# Manual pages. The tool's page is made from its own --help, --version and
# `convert --help`, so the two cannot drift apart; the window's from its page
# source.
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
set(QUORVEL_MAN_DIR ${CMAKE_BINARY_DIR}/man)
if(HELP2MAN AND GZIP)
  add_custom_command(OUTPUT ${QUORVEL_MAN_DIR}/ostrel.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORVEL_MAN_DIR}
    COMMAND ${CMAKE_COMMAND} -DOSTREL=$<TARGET_FILE:ostrel_cli>
            -DOUTPUT=${QUORVEL_MAN_DIR}/convert.h2m -P ${CMAKE_SOURCE_DIR}/cmake/ConvertHelpSection.cmake
    COMMAND ${HELP2MAN} --no-info --no-discard-stderr
            --name "convert Canadian land descriptions and map grids"
            --section 1 --include ${QUORVEL_MAN_DIR}/convert.h2m
            --include ${CMAKE_SOURCE_DIR}/packaging/ostrel.h2m
            --output ${QUORVEL_MAN_DIR}/ostrel.1 $<TARGET_FILE:ostrel_cli>
    COMMAND ${GZIP} -9nf ${QUORVEL_MAN_DIR}/ostrel.1
    DEPENDS ostrel_cli ${CMAKE_SOURCE_DIR}/packaging/ostrel.h2m
            ${CMAKE_SOURCE_DIR}/cmake/ConvertHelpSection.cmake
    COMMENT "Manual page of ostrel from its --help")
  configure_file(packaging/quorvel.1.in ${QUORVEL_MAN_DIR}/quorvel.1 @ONLY)
  add_custom_command(OUTPUT ${QUORVEL_MAN_DIR}/quorvel.1.gz
    COMMAND ${GZIP} -9nc ${QUORVEL_MAN_DIR}/quorvel.1 > ${QUORVEL_MAN_DIR}/quorvel.1.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/quorvel.1.in
    COMMENT "Manual page of quorvel")
  add_custom_target(manpages ALL
    DEPENDS ${QUORVEL_MAN_DIR}/ostrel.1.gz ${QUORVEL_MAN_DIR}/quorvel.1.gz)
  install(FILES ${QUORVEL_MAN_DIR}/ostrel.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT runtime)
endif()

if(QUORVEL_BUILD_UI)
  install(TARGETS quorvel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
  install(FILES data/readtool.txt DESTINATION ${QUORVEL_INSTALL_DATADIR} COMPONENT runtime)
  install(FILES packaging/quorvel.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT runtime)
  install(FILES packaging/quorvel.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT runtime)
  if(HELP2MAN AND GZIP)
    install(FILES ${QUORVEL_MAN_DIR}/quorvel.1.gz
      DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT runtime)
  endif()
endif()

# --- The QGIS plugin -------------------------------------------------------
# A Python plugin over the module, so only where the module is built.
if(QUORVEL_BUILD_PYTHON)
  add_subdirectory(qgis)
endif()

# --- Debian packages -------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VENDOR "Quorvel")
set(CPACK_PACKAGE_CONTACT "Quorvel developers <quorvel@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "converter for Canadian land descriptions and map grids")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME quorvel)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
# The window asks for "Arial": Liberation Sans has its metrics.
# The datum shift loads PROJ by its library name, which dpkg-shlibdeps does
# not see: its package (libproj25 for libproj.so.25) is named here.
get_target_property(_proj_configs PROJ::proj IMPORTED_CONFIGURATIONS)
list(GET _proj_configs 0 _proj_config)
get_target_property(_proj_soname PROJ::proj IMPORTED_SONAME_${_proj_config})
string(REGEX REPLACE "^lib(.*)\\.so\\.([0-9]+)$" "lib\\1\\2" QUORVEL_PROJ_PACKAGE "${_proj_soname}")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "fonts-liberation2 | fonts-liberation, ${QUORVEL_PROJ_PACKAGE}")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "man-db")
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
  "converter for Canadian land descriptions and map grids
Quorvel converts a township/range legal land description, a BC/NTS or
Frontier cell, a latitude and longitude, a UTM, transverse Mercator,
Lambert, polyconic or military grid coordinate into the same place in any
other of these systems, on NAD27 or NAD83, shifting between the two
datums through the national NTv1 grid it ships. It has a desktop window
(quorvel) and a command-line tool (ostrel) that converts whole CSV files.")
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libostrel-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
# The static library's datum shift loads PROJ and reads the grid the quorvel
# package installs.
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${QUORVEL_PROJ_PACKAGE}")
set(CPACK_DEBIAN_DEV_PACKAGE_RECOMMENDS "quorvel (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DEV_DESCRIPTION
  "Ostrel conversion library for Canadian land descriptions (development files)
The static C++20 library behind Quorvel: stateless routines converting
township/range, BC/NTS, Frontier and thousandth-degree grid locations,
UTM, transverse Mercator, Lambert, polyconic and military grid coordinates
and latitudes and longitudes, with its headers, CMake package
(find_package(Ostrel)) and pkg-config file (ostrel).")
# With the Python module: "python3-ostrel" (the module) and
# "qgis-plugin-quorvel" (the QGIS plugin, which runs on the module).
if(QUORVEL_BUILD_PYTHON)
  list(APPEND CPACK_COMPONENTS_ALL python qgis)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-ostrel)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "python3, python3-numpy, python3-pandas")
  set(CPACK_DEBIAN_PYTHON_DESCRIPTION
    "Python module for Canadian land descriptions and map grids
The ostrel module converts township/range legal land descriptions, BC/NTS
and Frontier cells and coordinates, one value or whole pandas columns, and
gives survey cells as polygons, as the ostrel tool does.")
  set(CPACK_DEBIAN_QGIS_PACKAGE_NAME qgis-plugin-quorvel)
  set(CPACK_DEBIAN_QGIS_PACKAGE_SECTION science)
  set(CPACK_DEBIAN_QGIS_PACKAGE_ARCHITECTURE all)
  set(CPACK_DEBIAN_QGIS_PACKAGE_DEPENDS "python3-ostrel (= ${PROJECT_VERSION}), python3-qgis")
  set(CPACK_DEBIAN_QGIS_PACKAGE_ENHANCES "qgis")
  set(CPACK_DEBIAN_QGIS_DESCRIPTION
    "QGIS plugin for Canadian land descriptions
Adds the Quorvel Processing provider to QGIS (land descriptions to features,
land descriptions of features, township grid layer) and the expression
functions land_point, land_polygon and land_description. Enable it in
Plugins > Manage and Install Plugins.")
endif()
include(CPack)
