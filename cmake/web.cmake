# Settings of the browser build (Emscripten). Emscripten brings its own GLFW (on the page's
# canvas, with WebGL 2 as OpenGL ES 3) and needs no ports: everything else we use is compiled
# from our sources and Debian's header-only libraries.

# find_package(glfw3) finds Emscripten's built-in GLFW through the small package file beside
# this one.
set(glfw3_DIR ${CMAKE_CURRENT_LIST_DIR}/web CACHE PATH "Emscripten's GLFW" FORCE)

# Resumable tasks hand over to each other (symmetric transfer), which WebAssembly does with
# tail calls: Chrome and Edge 112, Firefox 121 and Safari 18.2 have them.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

# Emscripten's optimizer at link time needs Debian's acorn (node-acorn), which node finds only
# through NODE_PATH.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env "NODE_PATH=/usr/share/nodejs")

# Emscripten's libc++ has coroutines only under std::experimental, which
# platform/core/coroutine.h maps; its compiler warns that this will go.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Link-time optimisation of our own code: the objects are LLVM bitcode, which the linker
# optimises as one program (inlining across files). Only when compiling: told at the link,
# Emscripten would look for its own libraries built for it, which Debian's package lacks.
add_compile_options(-flto)
