# Installing: the four programs in bin/, the shipped files in share/vabrel/
# (where an installed ticker looks for them, beside its bin/ folder), a
# desktop entry with the program's icon, and a man page per program.
include(GNUInstallDirs)

install(TARGETS vabrel vabrelsettings stopvabrel spanfix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vabrel
        PATTERN vabrel.desktop EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/data/vabrel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/vabrel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/docs/man/vabrel.1 ${PROJECT_SOURCE_DIR}/docs/man/vabrelsettings.1
              ${PROJECT_SOURCE_DIR}/docs/man/stopvabrel.1 ${PROJECT_SOURCE_DIR}/docs/man/spanfix.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# A program run from the build folder finds the shipped files through this
# link, as an installed one finds share/vabrel.
if(NOT EXISTS ${PROJECT_BINARY_DIR}/data)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/data ${PROJECT_BINARY_DIR}/data SYMBOLIC)
endif()
