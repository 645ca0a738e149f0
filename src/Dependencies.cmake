# Outside libraries of the core, attached to the subsystem that uses them.
find_package(PkgConfig REQUIRED)
if(TARGET velomar_tags)
  pkg_check_modules(TAGLIB REQUIRED IMPORTED_TARGET taglib)
  target_link_libraries(velomar_tags PUBLIC PkgConfig::TAGLIB)
endif()
# The sound card and its mixer (the player's output and the master volume).
if(TARGET velomar_platform)
  pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
  target_link_libraries(velomar_platform PUBLIC PkgConfig::ALSA)
endif()

if(TARGET velomar_update)
  pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
  target_link_libraries(velomar_update PUBLIC PkgConfig::CURL)
endif()
