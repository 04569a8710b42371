# Debian 12 packages; see the README for the package list.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(OpenGL REQUIRED)
find_package(GLEW REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)   # its version file is broken: no version here
find_package(assimp 5.2 CONFIG REQUIRED)   # 5.2.5 reports 5.2.4
find_package(Boost 1.74 REQUIRED COMPONENTS system thread regex date_time)
find_package(fmt CONFIG REQUIRED)
find_package(date CONFIG REQUIRED)
find_package(Eigen3 CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
