# Shared build rules for the Ryn libraries.

set(RYN_WARNINGS -Wall -Wextra)

# Every Ryn target: warnings, include paths, and the source name that
# assertion reports print ("src/rynutil/rynlinkedlist", no extension).
function(ryn_target_defaults target)
    target_compile_options(${target} PRIVATE ${RYN_WARNINGS})
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(src IN LISTS sources)
        if(IS_ABSOLUTE "${src}")
            set(abs "${src}")
        else()
            set(abs "${source_dir}/${src}")
        endif()
        file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${abs}")
        get_filename_component(dir "${rel}" DIRECTORY)
        get_filename_component(stem "${rel}" NAME_WE)
        if(dir)
            set(name "${dir}/${stem}")
        else()
            set(name "${stem}")
        endif()
        set_property(SOURCE "${abs}" TARGET_DIRECTORY ${target} APPEND PROPERTY
                     COMPILE_DEFINITIONS "RYN_SOURCE=\"${name}\"")
    endforeach()
endfunction()

# ryn_add_library(<Name> SOURCES ... [PUBLIC_LINKS ...] [PRIVATE_LINKS ...]
#                 [HEADER <public header>] [PC_REQUIRES ...])
# A shared library with hidden visibility, installed and exported as Ryn::<Name>.
function(ryn_add_library name)
    cmake_parse_arguments(ARG "" "HEADER" "SOURCES;PUBLIC_LINKS;PRIVATE_LINKS;PC_REQUIRES;PC_LIBS"
                          ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    add_library(Ryn::${name} ALIAS ${name})
    ryn_target_defaults(${name})
    target_include_directories(${name}
        PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
               $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
        PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_compile_definitions(${name} PRIVATE RYN_BUILDING_LIBRARY)
    # Nothing may throw across the C interface; allocation failure aborts.
    target_compile_options(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions>)
    if(ARG_PUBLIC_LINKS)
        target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LINKS})
    endif()
    if(ARG_PRIVATE_LINKS)
        target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_LINKS})
    endif()
    # Unresolved symbols are a link error, not a surprise at load time.
    # Calls inside a library bind to its own functions directly, not through the PLT.
    target_link_options(${name} PRIVATE -Wl,--no-undefined -Wl,-Bsymbolic-functions
                        -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/ryn.map)
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/ryn.map)
    # Installed libraries find their siblings wherever the prefix lies.
    set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION}
                                             SOVERSION ${PROJECT_VERSION_MAJOR}
                                             INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${name} EXPORT RynTargets
            LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
            ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
            RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    if(ARG_HEADER)
        install(FILES ${PROJECT_SOURCE_DIR}/include/${ARG_HEADER}
                DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
    endif()
    # pkg-config file named after the library in lower case (rynutil.pc).
    string(TOLOWER ${name} pcname)
    string(REPLACE ";" " " PC_REQUIRES "${ARG_PC_REQUIRES}")
    string(REPLACE ";" " " PC_LIBS "${ARG_PC_LIBS}")
    set(PC_NAME ${name})
    # Relocatable: the prefix is found from where the .pc file lies.
    file(RELATIVE_PATH PC_PREFIX_FROM_PCDIR "/root/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/root")
    string(REGEX REPLACE "/$" "" PC_PREFIX_FROM_PCDIR "${PC_PREFIX_FROM_PCDIR}")
    configure_file(${PROJECT_SOURCE_DIR}/cmake/ryn.pc.in
                   ${PROJECT_BINARY_DIR}/pkgconfig/${pcname}.pc @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${pcname}.pc
            DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
    set_property(GLOBAL APPEND PROPERTY RYN_LIBRARIES ${name})
endfunction()
