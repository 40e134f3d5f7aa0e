# cmake -P script: install, then build and run the consumer both ways.
# With TOOLCHAIN (a MinGW cross build) the consumer is built with that
# toolchain file and run under WINE, its DLLs found on WINEPATH: the installed
# bin/ folder first, then DLL_DIRS (the dependencies', the MinGW runtime's).
# Output goes through files: under Wine a program's helper processes (started
# with the first program of a persistent wineserver) inherit its pipes and
# keep them open, so reading to their end would never finish.
function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_FILE ${WORK_DIR}/run.out
                    ERROR_FILE ${WORK_DIR}/run.err)
    file(READ ${WORK_DIR}/run.out out)
    file(READ ${WORK_DIR}/run.err err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
    endif()
    set(LAST_OUTPUT "${out}" PARENT_SCOPE)
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

run(${CMAKE_COMMAND} --install ${RYN_BUILD_DIR} --prefix ${prefix})

set(launcher "")
set(crossOptions "")
if(TOOLCHAIN)
    set(winePath "")
    foreach(dir IN ITEMS ${prefix}/bin ${DLL_DIRS})
        string(REPLACE "/" "\\" dir "${dir}")
        string(APPEND winePath "Z:${dir};")
    endforeach()
    set(ENV{WINEPATH} "${winePath}")
    set(launcher ${WINE})
    set(crossOptions -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DRYN_WINDOWS_PREFIX=${WINDOWS_PREFIX})
endif()

# CMake package.
run(${CMAKE_COMMAND} -S ${CONSUMER_SOURCE} -B ${WORK_DIR}/consumer-build
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release ${crossOptions})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/consumer-build)
file(GLOB programs ${WORK_DIR}/consumer-build/consumer_*)
list(FILTER programs EXCLUDE REGEX "\\.(manifest|pdb)$")
if(NOT programs)
    message(FATAL_ERROR "the consumer built no programs")
endif()
foreach(program IN LISTS programs)
    if(program MATCHES "_display(\\.exe)?$" AND EXISTS ${RUN_XVFB})
        run(${RUN_XVFB} ${launcher} ${program})
        # Status 0 alone could hide a game that never ran a frame.
        if(NOT LAST_OUTPUT MATCHES "ran ([3-9]|[1-9][0-9]+) frames, timer fired [1-9]")
            message(FATAL_ERROR "${program} ran no frames: ${LAST_OUTPUT}")
        endif()
    else()
        run(${launcher} ${program})
    endif()
    message(STATUS "${program}: ${LAST_OUTPUT}")
endforeach()

# pkg-config.
find_program(PKG_CONFIG pkg-config REQUIRED)
if(NOT CC)
    find_program(CC NAMES cc gcc REQUIRED)
endif()
file(GLOB_RECURSE pcfiles ${prefix}/rynutil.pc)
list(GET pcfiles 0 pcfile)
get_filename_component(pcdir ${pcfile} DIRECTORY)
get_filename_component(libdir ${pcdir} DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pcdir})
if(TOOLCHAIN)
    # The installed files only, never the build machine's.
    set(ENV{PKG_CONFIG_LIBDIR} ${pcdir})
endif()
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs rynutil ryntypes
                OUTPUT_VARIABLE flags RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config does not know rynutil")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
if(TOOLCHAIN)
    run(${CC} -std=c99 -Wall -Wextra -Werror ${CONSUMER_SOURCE}/util.c -o ${WORK_DIR}/util_pc.exe
        ${flags})
    run(${launcher} ${WORK_DIR}/util_pc.exe)
else()
    run(${CC} -std=c99 -Wall -Wextra -Werror ${CONSUMER_SOURCE}/util.c -o ${WORK_DIR}/util_pc
        ${flags} -Wl,-rpath,${libdir})
    run(${WORK_DIR}/util_pc)
endif()

if(TOOLCHAIN)
    return()
endif()

# A whole game with the README's line: rynengine alone brings every library a
# game calls, and the run path lets it start from a prefix the loader does not
# search. The check program itself also needs SDL2 and X11 to close its window.
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs rynengine
                OUTPUT_VARIABLE engineFlags RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config does not know rynengine")
endif()
foreach(lib RynEngine RynCore RynUtil RynTypes RynGame RynServices RynGui)
    if(NOT engineFlags MATCHES "-l${lib}( |$)")
        message(FATAL_ERROR "pkg-config --libs rynengine lacks -l${lib}: ${engineFlags}")
    endif()
endforeach()
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs sdl2 x11
                OUTPUT_VARIABLE hostFlags RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE)
separate_arguments(engineFlags UNIX_COMMAND "${engineFlags}")
separate_arguments(hostFlags UNIX_COMMAND "${hostFlags}")
run(${CC} -std=c99 -Wall -Wextra -Werror ${CONSUMER_SOURCE}/engine.c -o ${WORK_DIR}/engine_pc
    ${engineFlags} -Wl,-rpath,${libdir} ${hostFlags})
if(EXISTS ${RUN_XVFB})
    run(${RUN_XVFB} ${WORK_DIR}/engine_pc)
    if(NOT LAST_OUTPUT MATCHES "ran ([3-9]|[1-9][0-9]+) frames, timer fired [1-9]")
        message(FATAL_ERROR "the pkg-config game ran no frames: ${LAST_OUTPUT}")
    endif()
endif()

# The installed examples build against the install with the project beside them.
set(examples ${prefix}/share/ryn/examples)
foreach(file ryn/examples/CMakeLists.txt ryn/examples/hello.c ryn/examples/colors.c
             ryn/examples/showcase.c ryn/examples/rsc/VeskDemo doc/ryn/recording-format.md)
    if(NOT EXISTS ${prefix}/share/${file})
        message(FATAL_ERROR "the install has no share/${file}")
    endif()
endforeach()
run(${CMAKE_COMMAND} -S ${examples} -B ${WORK_DIR}/examples-build -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/examples-build)
run(${WORK_DIR}/examples-build/ryn_hello)
