# Installing Orvane and packing it: the CMake package (OrvaneConfig.cmake,
# OrvaneConfigVersion.cmake and the exported target Orvane::orvane), the
# pkg-config file orvane.pc, and cpack's Debian packages and .tar.gz.
include(CMakePackageConfigHelpers)

# The sanitizer build links its settings into every target, the library's
# too; it is for testing here and never installed.
if(ORVANE_SANITIZE OR ORVANE_FUZZ OR NOT ORVANE_INSTALL)
  return()
endif()

set(ORVANE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Orvane)
# Only a static application layer needs SDL2 from the program's build.
if(ORVANE_HAS_APP AND NOT BUILD_SHARED_LIBS)
  set(ORVANE_APP_NEEDS_SDL2 ON)
else()
  set(ORVANE_APP_NEEDS_SDL2 OFF)
endif()
# Likewise the parsers for a static models layer.
if(BUILD_SHARED_LIBS)
  set(ORVANE_MODELS_NEED_PARSERS OFF)
else()
  set(ORVANE_MODELS_NEED_PARSERS ON)
endif()
install(EXPORT OrvaneTargets NAMESPACE Orvane:: DESTINATION ${ORVANE_CMAKE_DIR} COMPONENT dev)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/OrvaneConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/OrvaneConfig.cmake INSTALL_DESTINATION ${ORVANE_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/OrvaneConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/OrvaneConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/OrvaneConfigVersion.cmake DESTINATION ${ORVANE_CMAKE_DIR}
  COMPONENT dev)

# A static liborvane needs its dependencies on every link line, a shared one
# carries them itself. The prefix is found from the file's own place, so the
# installed tree can move. Debian's meshoptimizer has no pkg-config file of
# its own, so it is named as a library.
set(ORVANE_PC_DEPENDENCIES "gl egl gbm glu x11 fontconfig freetype2 libpng libjpeg")
if(BUILD_SHARED_LIBS)
  set(ORVANE_PC_REQUIRES "Requires.private: ${ORVANE_PC_DEPENDENCIES}")
  set(ORVANE_PC_LIBS "Libs: -L\${libdir} -lorvane\nLibs.private: -lmeshoptimizer -pthread")
else()
  set(ORVANE_PC_REQUIRES "Requires: ${ORVANE_PC_DEPENDENCIES}")
  set(ORVANE_PC_LIBS "Libs: -L\${libdir} -lorvane -lmeshoptimizer -pthread")
endif()
file(RELATIVE_PATH ORVANE_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" ORVANE_PC_TO_PREFIX "${ORVANE_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/orvane.pc.in ${CMAKE_CURRENT_BINARY_DIR}/orvane.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/orvane.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
# orvane-app.pc: the application layer over the engine.
# A shared liborvane-app carries SDL2 itself; a static one needs it on the
# link line.
if(ORVANE_HAS_APP)
  if(BUILD_SHARED_LIBS)
    set(ORVANE_APP_PC_REQUIRES "Requires: orvane")
  else()
    set(ORVANE_APP_PC_REQUIRES "Requires: orvane sdl2")
  endif()
  configure_file(${CMAKE_CURRENT_LIST_DIR}/orvane-app.pc.in
    ${CMAKE_CURRENT_BINARY_DIR}/orvane-app.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/orvane-app.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
endif()

# orvane-models.pc: models from files over the engine; a static
# liborvane-models needs the parsers on the link line.
if(BUILD_SHARED_LIBS)
  set(ORVANE_MODELS_PC_REQUIRES "Requires: orvane")
else()
  set(ORVANE_MODELS_PC_REQUIRES "Requires: orvane tinygltf tinyobjloader")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/orvane-models.pc.in
  ${CMAKE_CURRENT_BINARY_DIR}/orvane-models.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/orvane-models.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

if(NOT ORVANE_TOP_LEVEL)
  return()
endif()

set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR "The Orvane developers")
set(CPACK_PACKAGE_CONTACT "Orvane developers <orvane@orvane.org>")
# Each Debian package's description goes on from this line.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small real-time 3D engine over OpenGL")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)

# Debian packages are split as the distribution splits a library: the shared
# library alone, what building against it takes, the programs, and what there
# is to read. That takes a shared build installed into /usr, where the
# library lands in the multiarch folder; any other build packs a .tar.gz only.
if(NOT (BUILD_SHARED_LIBS AND CMAKE_INSTALL_PREFIX STREQUAL "/usr"))
  set(CPACK_GENERATOR TGZ)
  include(CPack)
  return()
endif()
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The programs load the liborvane.so.1 of this build; dpkg-shlibdeps finds it
# here and leaves the package that holds it to the Depends below.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/engine)
set(ORVANE_DEB_VERSION_DEPENDS "(= ${PROJECT_VERSION})")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME liborvane${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "Orvane is a scene graph over the OpenGL fixed-function pipeline, with GLSL
programs, an OpenGL renderer that detects what the driver offers, windowed
(GLX) and offscreen (EGL) render contexts, tracked allocations and a log.

This package holds the shared library that programs built with Orvane load.")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libegl-mesa0, fonts-dejavu-core")
# The library's shlibs file lets packages built against it depend on it;
# the trigger refreshes the linker's cache when it comes or goes.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/triggers)

set(CPACK_DEBIAN_DEV_PACKAGE_NAME liborvane-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_DESCRIPTION "Orvane is a scene graph over the OpenGL fixed-function pipeline, with GLSL
programs, an OpenGL renderer that detects what the driver offers, windowed
(GLX) and offscreen (EGL) render contexts, tracked allocations and a log.

This package holds the headers, the static library, the CMake package
(find_package(Orvane)) and the pkg-config file orvane.pc.")
# Building against the headers or the static library takes the development
# files of the engine's own dependencies.
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
  "liborvane${PROJECT_VERSION_MAJOR} ${ORVANE_DEB_VERSION_DEPENDS}, libgl-dev, libegl-dev, \
libgbm-dev, libglu1-mesa-dev, libx11-dev, libfontconfig-dev, libfreetype-dev, libpng-dev, \
libjpeg62-turbo-dev, libmeshoptimizer-dev, libtinygltf-dev, libtinyobjloader-dev")
set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS orvane-doc)

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME orvane-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_TOOLS_DESCRIPTION "Orvane is a scene graph over the OpenGL fixed-function pipeline.

This package holds its programs: orvdemo, a window with a lit,
shader-twisted box over a grid; orvrender, the same scene, or a model,
drawn offscreen into a PNG with no display; orvview, a viewer of glTF 2.0
and OBJ models; and teaflux, a GLUT sample that draws a teapot under a GLSL
shader pair.")
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS
  "liborvane${PROJECT_VERSION_MAJOR} ${ORVANE_DEB_VERSION_DEPENDS}")
set(CPACK_DEBIAN_TOOLS_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libegl-mesa0, fonts-dejavu-core")

set(CPACK_DEBIAN_DOC_PACKAGE_NAME orvane-doc)
set(CPACK_DEBIAN_DOC_PACKAGE_SECTION doc)
set(CPACK_DEBIAN_DOC_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DOC_DESCRIPTION "Orvane is a scene graph over the OpenGL fixed-function pipeline.

This package holds the guide and, in HTML, the API reference.")

# Every package carries the licence as its copyright file and the changelog,
# in its own folder under share/doc.
set(ORVANE_CHANGELOG ${PROJECT_BINARY_DIR}/debian/changelog.gz)
add_custom_command(OUTPUT ${ORVANE_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/debian
  COMMAND gzip -9nc ${CMAKE_CURRENT_LIST_DIR}/debian/changelog > ${ORVANE_CHANGELOG}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog VERBATIM)
add_custom_target(orvane_debian_changelog ALL DEPENDS ${ORVANE_CHANGELOG})
foreach(component RUNTIME DEV TOOLS DOC)
  string(TOLOWER ${component} name)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${ORVANE_CHANGELOG}
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${component}_PACKAGE_NAME}
    COMPONENT ${name})
endforeach()
set(CPACK_COMPONENTS_ALL runtime dev tools doc)
include(CPack)
