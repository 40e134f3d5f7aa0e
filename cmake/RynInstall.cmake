# CMake package: find_package(Ryn) gives Ryn::<Library> for every installed library.
include(CMakePackageConfigHelpers)
set(RYN_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Ryn)
get_property(RYN_INSTALLED_LIBRARIES GLOBAL PROPERTY RYN_LIBRARIES)
install(EXPORT RynTargets NAMESPACE Ryn:: DESTINATION ${RYN_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/RynConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/RynConfig.cmake
                              INSTALL_DESTINATION ${RYN_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/RynConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/RynConfig.cmake ${PROJECT_BINARY_DIR}/RynConfigVersion.cmake
        DESTINATION ${RYN_CMAKE_DIR})

# What the installed headers point at for what does not fit in a comment.
install(FILES ${PROJECT_SOURCE_DIR}/docs/recording-format.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ryn)
