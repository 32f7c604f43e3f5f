# Emscripten's built-in GLFW 3, as the target name that Debian's package gives.
if(NOT TARGET glfw)
  add_library(glfw INTERFACE)
  target_link_options(glfw INTERFACE -sUSE_GLFW=3)
endif()
set(glfw3_FOUND TRUE)
