# Install helpers shared by the libraries and programs.
#
# Layout under the prefix P: libraries in P/lib (versioned SONAME), headers in
# P/include/kavel, programs in P/bin (RUNPATH $ORIGIN/../lib), the data set
# in P/share/kavel/Data and pkg-config files in P/lib/pkgconfig.
include(GNUInstallDirs)

set(KAVEL_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/kavel)
set(KAVEL_INSTALL_DATAROOT ${CMAKE_INSTALL_DATADIR}/kavel)

# kavel_install_program(<target>): installs a program into P/bin, finding the
# project's libraries in P/lib wherever the tree is moved.
function(kavel_install_program target)
  file(RELATIVE_PATH to_lib /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${to_lib}")
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# kavel_install_pc(<template> <output name>): configures a pkg-config file
# whose prefix is found from the file's own place (${pcfiledir}), so the
# installed tree works under any prefix and after a move. The template uses
# @KAVEL_PC_PREFIX@, @CMAKE_INSTALL_LIBDIR@, @CMAKE_INSTALL_INCLUDEDIR@ and
# @PROJECT_VERSION@.
function(kavel_install_pc template name)
  file(RELATIVE_PATH to_prefix /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
  string(REGEX REPLACE "/$" "" to_prefix "${to_prefix}")
  set(KAVEL_PC_PREFIX "\${pcfiledir}/${to_prefix}")
  configure_file(${template} ${CMAKE_CURRENT_BINARY_DIR}/${name} @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name} DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()

# kavel_shared_library(<name> VERSION <v> HEADER <h> MAP <script> PC <template>
#                      SOURCES <src>... LINK <lib>...): a shared library
# carrying the whole engine that exports only the family its version script
# names (hidden visibility; the static libraries' symbols stay local), with
# its header, and its pkg-config file from <template> (named after the
# library in lower case), installed.
function(kavel_shared_library name)
  cmake_parse_arguments(ARG "" "VERSION;HEADER;MAP;PC" "SOURCES;LINK" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINK})
  set(map ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_MAP})
  set_target_properties(${name} PROPERTIES
    VERSION ${ARG_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    PUBLIC_HEADER ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_HEADER}
    LINK_DEPENDS ${map})
  target_link_options(${name} PRIVATE -Wl,--version-script=${map} -Wl,--exclude-libs,ALL)
  # Every symbol resolved inside the library, except in sanitizer builds,
  # whose run-time may live in the program.
  if(NOT KAVEL_SANITIZE AND NOT KAVEL_TSAN AND NOT KAVEL_FUZZ)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  install(TARGETS ${name}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    PUBLIC_HEADER DESTINATION ${KAVEL_INSTALL_INCLUDEDIR})
  string(TOLOWER ${name} pc_name)
  kavel_install_pc(${ARG_PC} ${pc_name}.pc)
endfunction()
