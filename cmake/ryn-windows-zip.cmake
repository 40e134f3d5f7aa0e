# Packs VeskDemo for Windows: the program, every DLL it loads (ours, the
# dependency prefix's, the MinGW runtime's) and its resource folder, in one
# zip whose folder runs as it is.
# Run as: cmake -DEXE=<VeskDemo.exe> -DDLL_DIRS=<a;b;...> -DRSC=<rsc folder> -DSTAGE=<dir>
#               -DOUT=<zip> -DOBJDUMP=<objdump> -P ryn-windows-zip.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/VeskDemo/rsc)
file(COPY ${EXE} DESTINATION ${STAGE}/VeskDemo)
file(COPY ${RSC} DESTINATION ${STAGE}/VeskDemo/rsc)

# The DLLs the program needs, followed from import table to import table;
# system DLLs are found in none of our folders and stay out.
set(pending ${EXE})
set(seen "")
while(pending)
    list(POP_FRONT pending binary)
    execute_process(COMMAND ${OBJDUMP} -p ${binary} OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "DLL Name: [^\n]+" names "${dump}")
    foreach(line IN LISTS names)
        string(REGEX REPLACE "DLL Name: " "" dll "${line}")
        string(STRIP "${dll}" dll)
        string(TOLOWER "${dll}" key)
        if(key IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${key})
        foreach(dir IN LISTS DLL_DIRS)
            if(EXISTS ${dir}/${dll})
                file(COPY ${dir}/${dll} DESTINATION ${STAGE}/VeskDemo)
                list(APPEND pending ${dir}/${dll})
                break()
            endif()
        endforeach()
    endforeach()
endwhile()

file(REMOVE ${OUT})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUT} --format=zip VeskDemo
                WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
