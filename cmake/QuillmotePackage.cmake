# The engine as a CMake package: installed for find_package(Quillmote), and found in the build of a project that
# adds this checkout with add_subdirectory.
include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(QM_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quillmote)
set(QM_FONT_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/quillmote)
# The package must find the SFML the engine was built against: another major version would not link.
set(QM_SFML_MAJOR 0)
if(QM_HAVE_SFML)
    set(QM_SFML_MAJOR ${SFML_VERSION_MAJOR})
endif()

if(QM_INSTALL)
    set(qm_exported qm_core)
    if(QM_HAVE_SFML)
        list(APPEND qm_exported qm_sfml qm_engine)
        if(QM_HAVE_TERMINAL)
            list(APPEND qm_exported qm_terminal)
        endif()
    endif()
    install(TARGETS ${qm_exported} EXPORT QuillmoteTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
            OBJECTS DESTINATION ${CMAKE_INSTALL_LIBDIR}/quillmote)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/engine/include/quillmote DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
    install(EXPORT QuillmoteTargets NAMESPACE Quillmote:: DESTINATION ${QM_PACKAGE_DIR})

    configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/QuillmoteConfig.cmake.in
        ${PROJECT_BINARY_DIR}/QuillmoteConfig.cmake
        INSTALL_DESTINATION ${QM_PACKAGE_DIR}
        PATH_VARS QM_FONT_INSTALL_DIR)
    write_basic_package_version_file(${PROJECT_BINARY_DIR}/QuillmoteConfigVersion.cmake
        COMPATIBILITY SameMajorVersion)
    install(FILES ${PROJECT_BINARY_DIR}/QuillmoteConfig.cmake ${PROJECT_BINARY_DIR}/QuillmoteConfigVersion.cmake
        ${CMAKE_CURRENT_LIST_DIR}/QuillmoteRuntimeFiles.cmake
        DESTINATION ${QM_PACKAGE_DIR})
    if(QM_FONT_SOURCE)
        install(FILES ${QM_FONT_SOURCE} DESTINATION ${QM_FONT_INSTALL_DIR} RENAME qm-font.ttf)
    endif()
endif()

# The targets and quillmote_add_runtime_files exist already; find_package(Quillmote) in the adding project only
# has to succeed.
if(NOT PROJECT_IS_TOP_LEVEL)
    file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/quillmote-config.cmake
        "# Quillmote comes from add_subdirectory(${PROJECT_SOURCE_DIR}).\n")
    write_basic_package_version_file(${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/quillmote-config-version.cmake
        COMPATIBILITY SameMajorVersion)
endif()
