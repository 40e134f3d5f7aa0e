# cmake -P script: install, then build and run the consumer both ways.
function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
    endif()
    set(LAST_OUTPUT "${out}" PARENT_SCOPE)
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

run(${CMAKE_COMMAND} --install ${RYN_BUILD_DIR} --prefix ${prefix})

# CMake package.
run(${CMAKE_COMMAND} -S ${CONSUMER_SOURCE} -B ${WORK_DIR}/consumer-build
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/consumer-build)
file(GLOB programs ${WORK_DIR}/consumer-build/consumer_*)
foreach(program IN LISTS programs)
    if(program MATCHES "_display$" AND EXISTS ${RUN_XVFB})
        run(${RUN_XVFB} ${program})
        # Status 0 alone could hide a game that never ran a frame.
        if(NOT LAST_OUTPUT MATCHES "ran ([3-9]|[1-9][0-9]+) frames, timer fired [1-9]")
            message(FATAL_ERROR "${program} ran no frames: ${LAST_OUTPUT}")
        endif()
    else()
        run(${program})
    endif()
    message(STATUS "${program}: ${LAST_OUTPUT}")
endforeach()

# pkg-config.
find_program(PKG_CONFIG pkg-config REQUIRED)
find_program(CC NAMES cc gcc REQUIRED)
file(GLOB_RECURSE pcfiles ${prefix}/rynutil.pc)
list(GET pcfiles 0 pcfile)
get_filename_component(pcdir ${pcfile} DIRECTORY)
get_filename_component(libdir ${pcdir} DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pcdir})
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs rynutil ryntypes
                OUTPUT_VARIABLE flags RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config does not know rynutil")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
run(${CC} -std=c99 -Wall -Wextra -Werror ${CONSUMER_SOURCE}/util.c -o ${WORK_DIR}/util_pc ${flags}
    -Wl,-rpath,${libdir})
run(${WORK_DIR}/util_pc)
