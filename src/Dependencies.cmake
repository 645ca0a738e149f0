# Outside libraries of the core, attached to the subsystem that uses them.
find_package(PkgConfig REQUIRED)
if(TARGET velomar_tags)
  pkg_check_modules(TAGLIB REQUIRED IMPORTED_TARGET taglib)
  target_link_libraries(velomar_tags PUBLIC PkgConfig::TAGLIB)
endif()
