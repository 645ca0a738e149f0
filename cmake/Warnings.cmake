# Every target of the project compiles with these; third-party headers are
# included as system headers so their warnings stay theirs.
add_library(velomar_warnings INTERFACE)
target_compile_options(velomar_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-qual -Wformat=2
  -Wimplicit-fallthrough -Wold-style-cast)
if(VELOMAR_WERROR)
  target_compile_options(velomar_warnings INTERFACE -Werror)
endif()
