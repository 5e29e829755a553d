# Installing the game and packaging it (cmake --install, cpack -G DEB). Included from the top
# CMakeLists.txt after the formshift target and its sounds.
#
#   PREFIX/bin/formshift
#   PREFIX/share/formshift/content       the game's content, found from the executable at run time
#   PREFIX/share/formshift/sounds        the clips made at build time
#   PREFIX/share/applications, icons/hicolor/NxN/apps, metainfo, man/man6

include(GNUInstallDirs)

set(FORMSHIFT_APP_ID org.formshift.Formshift)
set(FORMSHIFT_HOMEPAGE "https://formshift.org" CACHE STRING "The game's home page, in the package and the metainfo")
set(FORMSHIFT_SCREENSHOTS_URL "${FORMSHIFT_HOMEPAGE}/screenshots" CACHE STRING
  "Where docs/screenshots are published (the metainfo's screenshots)")

# The command line: CLI11 (header-only) and the one version of the project.
find_package(CLI11 CONFIG REQUIRED)
target_link_libraries(formshift PRIVATE CLI11::CLI11)
# The version reaches the code as a generated header (app/Version.h), so a new version rebuilds
# only what includes it.
configure_file(${PROJECT_SOURCE_DIR}/cmake/Version.h.in ${CMAKE_BINARY_DIR}/generated/app/Version.h @ONLY)
include_directories(${CMAKE_BINARY_DIR}/generated)

# The build tree holds share/formshift beside the executable as an install does, so a build
# starts from anywhere and finds its content the same way (app/InstallPaths.h).
set(FORMSHIFT_BUILD_DATA ${CMAKE_BINARY_DIR}/share/formshift)
file(MAKE_DIRECTORY ${FORMSHIFT_BUILD_DATA} ${CMAKE_BINARY_DIR}/sounds)
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/content ${FORMSHIFT_BUILD_DATA}/content SYMBOLIC)
file(CREATE_LINK ${CMAKE_BINARY_DIR}/sounds ${FORMSHIFT_BUILD_DATA}/sounds SYMBOLIC)

# The manual page, from the same definitions as --help.
add_executable(man_page tools/man_page/main.cpp)
target_link_libraries(man_page PRIVATE formshift_warnings CLI11::CLI11)
target_include_directories(man_page PRIVATE ${PROJECT_SOURCE_DIR})
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/formshift.6.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND sh -c "'$<TARGET_FILE:man_page>' '${PROJECT_VERSION}' | gzip -9n > '${CMAKE_BINARY_DIR}/man/formshift.6.gz'"
  DEPENDS man_page VERBATIM)

# The desktop's icons, scaled from the game's own robot sprite.
set(FORMSHIFT_ICON_SIZES 16 22 24 32 48 64 128 256 512)
add_executable(app_icons tools/app_icons/main.cpp)
target_link_libraries(app_icons PRIVATE formshift_warnings PkgConfig::STB)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/icons/made
  COMMAND app_icons ${PROJECT_SOURCE_DIR}/content/sprites/robot1.png ${CMAKE_BINARY_DIR}/icons ${FORMSHIFT_APP_ID}
    ${FORMSHIFT_ICON_SIZES}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/icons/made
  DEPENDS app_icons ${PROJECT_SOURCE_DIR}/content/sprites/robot1.png VERBATIM)
add_custom_target(formshift_desktop_files ALL
  DEPENDS ${CMAKE_BINARY_DIR}/man/formshift.6.gz ${CMAKE_BINARY_DIR}/icons/made)

configure_file(${PROJECT_SOURCE_DIR}/dist/${FORMSHIFT_APP_ID}.metainfo.xml
  ${CMAKE_BINARY_DIR}/dist/${FORMSHIFT_APP_ID}.metainfo.xml @ONLY)

install(TARGETS formshift RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A shared build (the sanitized CI run) installs the game's own libraries beside each other and
# points the executable at them, so the installed game starts there too.
if(BUILD_SHARED_LIBS)
  install(TARGETS ${FORMSHIFT_ALL_LIBRARIES} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/formshift)
  set_target_properties(${FORMSHIFT_ALL_LIBRARIES} PROPERTIES INSTALL_RPATH "$ORIGIN")
  set_target_properties(formshift PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}/formshift")
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/formshift/content)
install(DIRECTORY ${CMAKE_BINARY_DIR}/sounds/ DESTINATION ${CMAKE_INSTALL_DATADIR}/formshift/sounds
  PATTERN made EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/dist/${FORMSHIFT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/dist/${FORMSHIFT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
  PATTERN made EXCLUDE)
install(FILES ${CMAKE_BINARY_DIR}/man/formshift.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The Debian package: its run-time dependencies come from the libraries the executable links
# (dpkg-shlibdeps), plus what is opened at run time and so never linked: the font the texts are
# drawn with, the GL and EGL libraries SDL loads for its window (EGL for the offscreen driver)
# and Mesa's drivers.
set(CPACK_PACKAGE_NAME formshift)
set(CPACK_PACKAGE_VENDOR "Formshift team")
set(CPACK_PACKAGE_CONTACT "Formshift team <team@formshift.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "robot action game with a car, a bike and a flying Bee")
set(CPACK_PACKAGE_DESCRIPTION "A 3D action game: a robot that fights on foot with powers, guns and
melee weapons and turns into a car, a bike and a flying Bee; 40 levels and a shop.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY formshift)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${FORMSHIFT_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1, libgl1-mesa-dri")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
