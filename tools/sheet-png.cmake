# Turns the review sheet into a PNG when ImageMagick can; never fails the build.
# Called as: cmake -DCONVERT=... -DIN=sheet.tga -DOUT=sheet.png -P sheet-png.cmake
execute_process(COMMAND ${CONVERT} ${IN} -auto-orient ${OUT}
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(NOT result EQUAL 0)
    message(STATUS "No PNG of the review sheet; the TGA is ${IN}")
endif()
