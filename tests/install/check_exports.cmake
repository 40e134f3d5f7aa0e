# cmake -P script: installs the build, then compares the functions each
# installed library exports with the functions the installed headers declare.
# Anything else leaving a library (a test hook, an internal helper) fails.
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${RYN_BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "install failed")
endif()

set(declared)
file(GLOB headers ${prefix}/include/*.h)
foreach(header IN LISTS headers)
    file(READ ${header} text)
    string(REGEX MATCHALL "RYN_API[^(;{}]*[^A-Za-z0-9_]ryn[A-Za-z0-9_]*[ \t]*\\(" declarations
           "${text}")
    foreach(declaration IN LISTS declarations)
        string(REGEX REPLACE ".*[^A-Za-z0-9_](ryn[A-Za-z0-9_]*)[ \t]*\\($" "\\1" name
               "${declaration}")
        list(APPEND declared ${name})
    endforeach()
endforeach()

set(exported)
file(GLOB_RECURSE libraries ${prefix}/*/libRyn*.so)
if(NOT libraries)
    message(FATAL_ERROR "no library installed under ${prefix}")
endif()
foreach(library IN LISTS libraries)
    execute_process(COMMAND ${NM} -D --defined-only ${library} OUTPUT_VARIABLE symbols
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${NM} cannot read ${library}")
    endif()
    string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^.* " "" name "${line}")
        list(APPEND exported ${name})
    endforeach()
endforeach()

list(REMOVE_DUPLICATES declared)
list(SORT declared)
list(SORT exported)
set(extra ${exported})
list(REMOVE_ITEM extra ${declared})
set(missing ${declared})
list(REMOVE_ITEM missing ${exported})
list(LENGTH declared declaredCount)
list(LENGTH exported exportedCount)
list(JOIN extra " " extra)
list(JOIN missing " " missing)
if(extra OR missing OR NOT declaredCount EQUAL exportedCount)
    message(FATAL_ERROR "exported but not declared: ${extra}\n"
                        "declared but not exported: ${missing}\n"
                        "${exportedCount} exported, ${declaredCount} declared")
endif()
message(STATUS "${exportedCount} functions exported, each declared once in the headers")
