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
        # A module keeps its report name when it moves into a library's
        # subfolder (src/ryncore/render/gl1/rynshader reports as
        # src/ryncore/rynshader): reports are part of the contract.
        if(dir MATCHES "^(src/[^/]+)/")
            set(dir "${CMAKE_MATCH_1}")
        endif()
        if(dir)
            set(name "${dir}/${stem}")
        else()
            set(name "${stem}")
        endif()
        set_property(SOURCE "${abs}" TARGET_DIRECTORY ${target} APPEND PROPERTY
                     COMPILE_DEFINITIONS "RYN_SOURCE=\"${name}\"")
    endforeach()
endfunction()

# Link options of every Ryn shared library, with the version script that says
# which functions leave it.
function(ryn_shared_link_options target map)
    if(WIN32)
        ryn_windows_exports(${target} ${map})
        return()
    endif()
    # Unresolved symbols are a link error, not a surprise at load time.
    # Calls inside a library bind to its own functions directly, not through the PLT.
    # Sections nothing reaches (the test hooks of a shipped library) are dropped.
    target_link_options(${target} PRIVATE -Wl,--no-undefined -Wl,-Bsymbolic-functions
                        -Wl,--gc-sections -Wl,--version-script=${map})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
    set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION}
                                               SOVERSION ${PROJECT_VERSION_MAJOR})
endfunction()

# The Windows form of the version scripts: a .def file listing the ryn*
# functions of the DLL's objects (all of them for ryn.map, all but the
# rynTesting* hooks for ryn-shipped.map), written just before the link.
function(ryn_windows_exports target map)
    get_filename_component(mapName ${map} NAME)
    if(mapName STREQUAL "ryn-shipped.map")
        set(shipped ON)
    else()
        set(shipped OFF)
    endif()
    find_program(RYN_MINGW_NM ${CMAKE_CXX_COMPILER_TARGET}nm NAMES x86_64-w64-mingw32-nm nm REQUIRED)
    set(def ${CMAKE_CURRENT_BINARY_DIR}/${target}.def)
    get_target_property(objectLibs ${target} RYN_OBJECTS)
    set(objects "")
    foreach(objectLib IN LISTS objectLibs)
        list(APPEND objects "$<TARGET_OBJECTS:${objectLib}>")
    endforeach()
    add_custom_command(TARGET ${target} PRE_LINK
        COMMAND ${CMAKE_COMMAND} -DNM=${RYN_MINGW_NM} -DOUT=${def} -DSHIPPED=${shipped}
                "-DOBJECTS=${objects}" -P ${PROJECT_SOURCE_DIR}/cmake/ryn-def.cmake
        VERBATIM)
    target_link_options(${target} PRIVATE -Wl,--no-undefined ${def})
endfunction()

# The build settings of a library's objects.
function(ryn_library_objects objects)
    ryn_target_defaults(${objects})
    target_include_directories(${objects} PRIVATE ${PROJECT_SOURCE_DIR}/include
                                                  ${PROJECT_SOURCE_DIR}/src)
    target_compile_definitions(${objects} PRIVATE RYN_BUILDING_LIBRARY)
    # Nothing may throw across the C interface; allocation failure aborts.
    target_compile_options(${objects} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions>
                                              -ffunction-sections)
endfunction()

# ryn_add_library(<Name> SOURCES ... [TESTING_SOURCES ...] [PUBLIC_LINKS ...]
#                 [PRIVATE_LINKS ...] [HEADER <public header>] [PC_REQUIRES ...]
#                 [TESTING_HOOKS])
# A shared library with hidden visibility, installed and exported as Ryn::<Name>.
# TESTING_SOURCES: the sources of the rynTesting* hooks and the stand-ins they
# drive; only the testing twin <Name>Testing has them (see
# ryn_use_testing_twins), so the shipped library is linked without them.
# TESTING_HOOKS: the library's own SOURCES still define rynTesting* functions,
# which a version script (cmake/ryn-shipped.map) keeps out of the shipped one.
function(ryn_add_library name)
    cmake_parse_arguments(ARG "TESTING_HOOKS" "HEADER"
                          "SOURCES;TESTING_SOURCES;PUBLIC_LINKS;PRIVATE_LINKS;PC_REQUIRES;PC_LIBS"
                          ${ARGN})
    # Compiled once, linked into the library and its testing twin.
    add_library(${name}_objects OBJECT ${ARG_SOURCES})
    ryn_library_objects(${name}_objects)
    target_link_libraries(${name}_objects PRIVATE ${ARG_PUBLIC_LINKS} ${ARG_PRIVATE_LINKS})

    set(variants ${name})
    if((ARG_TESTING_HOOKS OR ARG_TESTING_SOURCES) AND (RYN_BUILD_TESTS OR RYN_BUILD_BENCH))
        list(APPEND variants ${name}Testing)
        if(ARG_TESTING_SOURCES)
            add_library(${name}_testing_objects OBJECT ${ARG_TESTING_SOURCES})
            ryn_library_objects(${name}_testing_objects)
            target_link_libraries(${name}_testing_objects PRIVATE ${ARG_PUBLIC_LINKS}
                                                                  ${ARG_PRIVATE_LINKS})
        endif()
    endif()
    foreach(target IN LISTS variants)
        if(target STREQUAL "${name}Testing" AND TARGET ${name}_testing_objects)
            add_library(${target} SHARED $<TARGET_OBJECTS:${name}_objects>
                                         $<TARGET_OBJECTS:${name}_testing_objects>)
            set_target_properties(${target} PROPERTIES
                                  RYN_OBJECTS "${name}_objects;${name}_testing_objects")
        else()
            add_library(${target} SHARED $<TARGET_OBJECTS:${name}_objects>)
            set_target_properties(${target} PROPERTIES RYN_OBJECTS ${name}_objects)
        endif()
        add_library(Ryn::${target} ALIAS ${target})
        target_include_directories(${target}
            PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
                   $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
        if(ARG_PUBLIC_LINKS)
            target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_LINKS})
        endif()
        if(ARG_PRIVATE_LINKS)
            target_link_libraries(${target} PRIVATE ${ARG_PRIVATE_LINKS})
        endif()
    endforeach()
    if(ARG_TESTING_HOOKS)
        ryn_shared_link_options(${name} ${PROJECT_SOURCE_DIR}/cmake/ryn-shipped.map)
    else()
        ryn_shared_link_options(${name} ${PROJECT_SOURCE_DIR}/cmake/ryn.map)
    endif()
    if(TARGET ${name}Testing)
        # Same file name and soname as the library, in a folder of its own:
        # a program that loads it first gets the twin wherever the library
        # is asked for.
        ryn_shared_link_options(${name}Testing ${PROJECT_SOURCE_DIR}/cmake/ryn.map)
        set_target_properties(${name}Testing PROPERTIES
            OUTPUT_NAME ${name}
            LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/testing
            RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/testing
            ARCHIVE_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/testing)
        set_property(GLOBAL APPEND PROPERTY RYN_TESTING_TWINS ${name}Testing)
    endif()

    if(WIN32)
        # Windows finds a program's DLLs beside it or on PATH: the shipped
        # ones share one folder (the testing twins have theirs).
        set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
    endif()
    # Installed libraries find their siblings wherever the prefix lies.
    set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN")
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

# ryn_use_testing_twins(<target>)
# Links a test or benchmark program to the testing twins of the libraries
# (RynCoreTesting, ...), ahead of everything else, and puts their folder first
# on its run path. The loader then maps the twin for the program's own need of
# the library, and every other library that needs it by soname gets the same
# one: one copy of the engine's state, with the hooks.
function(ryn_use_testing_twins target)
    get_property(twins GLOBAL PROPERTY RYN_TESTING_TWINS)
    if(NOT twins)
        return()
    endif()
    target_link_libraries(${target} PRIVATE ${twins})
    # CMake's own run path would have to put both copies' folders first; the
    # program gets one written here instead: the twins, then every library.
    get_property(libraries GLOBAL PROPERTY RYN_LIBRARIES)
    set(path ${PROJECT_BINARY_DIR}/testing)
    foreach(library IN LISTS libraries)
        list(APPEND path $<TARGET_FILE_DIR:${library}>)
    endforeach()
    if(WIN32)
        # No run path on Windows: the test runner (run-wine) puts the twins'
        # folder ahead of the libraries' on PATH.
        return()
    endif()
    list(JOIN path ":" path)
    set_target_properties(${target} PROPERTIES SKIP_BUILD_RPATH TRUE)
    target_link_options(${target} PRIVATE "LINKER:-rpath,${path}")
endfunction()
