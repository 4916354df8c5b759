# `cmake --install`: the program, its desktop entry (which also makes it the handler of pinwell:
# links) and its icon in the hicolor theme.
include(GNUInstallDirs)

install(TARGETS pinwell RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/Resources/Desktop/pinwell.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/Resources/Desktop/pinwell.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Refresh the desktop's caches so that pinwell: links and the icon are found at once; a staged
# install (DESTDIR) leaves that to the package's own triggers.
install(CODE "set(data \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}\")")
install(CODE [[
  if("$ENV{DESTDIR}" STREQUAL "")
    find_program(update_desktop_database update-desktop-database)
    if(update_desktop_database)
      execute_process(COMMAND ${update_desktop_database} -q "${data}/applications")
    endif()
    find_program(update_icon_cache gtk-update-icon-cache)
    if(update_icon_cache AND EXISTS "${data}/icons/hicolor/index.theme")
      execute_process(COMMAND ${update_icon_cache} -q -t "${data}/icons/hicolor")
    endif()
  endif()
]])
