# Outside libraries of the core, attached to the subsystem that uses them.
find_package(PkgConfig REQUIRED)
# CD-Text in other scripts than Latin: Shift-JIS and transliteration.
if(TARGET velomar_disc)
  pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
  target_link_libraries(velomar_disc PUBLIC PkgConfig::ICU)
endif()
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

# The decoders of FLAC, Ogg Vorbis and Opus sources (and the FLAC encoder of
# rips kept as FLAC); libogg for the look at an Ogg file's last page.
if(TARGET velomar_audio)
  pkg_check_modules(FLAC REQUIRED IMPORTED_TARGET flac)
  pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
  pkg_check_modules(OPUSFILE REQUIRED IMPORTED_TARGET opusfile)
  pkg_check_modules(OGG REQUIRED IMPORTED_TARGET ogg)
  # Loudness after EBU R128, for levelling tracks by loudness.
  pkg_check_modules(EBUR128 REQUIRED IMPORTED_TARGET libebur128)
  target_link_libraries(velomar_audio PUBLIC PkgConfig::FLAC PkgConfig::VORBISFILE PkgConfig::OPUSFILE
                                             PkgConfig::OGG PkgConfig::EBUR128)
endif()
