# Writes the .def file of a Ryn DLL: the ryn* functions its objects define,
# the Windows form of ryn.map / ryn-shipped.map. A DLL linked with a .def file
# exports only what the file lists.
# Run as: cmake -DNM=<nm> -DOUT=<file.def> -DSHIPPED=<ON|OFF> -DOBJECTS=<a;b;...> -P ryn-def.cmake
cmake_minimum_required(VERSION 3.25)
set(names "")
foreach(object IN LISTS OBJECTS)
    execute_process(COMMAND ${NM} -g --defined-only ${object} OUTPUT_VARIABLE symbols
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "[0-9a-fA-F]+ T ryn[A-Za-z0-9_]*" found "${symbols}")
    foreach(line IN LISTS found)
        string(REGEX REPLACE "^.* T " "" name "${line}")
        # A shipped library keeps its test hooks to itself.
        if(SHIPPED AND name MATCHES "^rynTesting")
            continue()
        endif()
        list(APPEND names ${name})
    endforeach()
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
list(JOIN names "\n    " body)
set(text "EXPORTS\n    ${body}\n")
# Unchanged contents keep the file's time, so nothing relinks for nothing.
if(EXISTS ${OUT})
    file(READ ${OUT} old)
    if(old STREQUAL text)
        return()
    endif()
endif()
file(WRITE ${OUT} "${text}")
