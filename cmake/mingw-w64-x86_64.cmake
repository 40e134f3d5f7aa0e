# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads).
# RYN_WINDOWS_PREFIX: the folder the dependencies were installed into
# (scripts/windows builds it); programs run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(RYN_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${RYN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RYN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${RYN_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${RYN_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${RYN_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT RYN_WINDOWS_PREFIX AND DEFINED ENV{RYN_WINDOWS_PREFIX})
    set(RYN_WINDOWS_PREFIX $ENV{RYN_WINDOWS_PREFIX})
endif()
# try_compile projects read this file again and need the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES RYN_WINDOWS_PREFIX)

# Our prefix first: it also holds libraries the MinGW root has runtime parts of.
# A project's own prefixes (-DCMAKE_PREFIX_PATH=..., e.g. an installed Ryn)
# are searched too, as a native build would.
set(CMAKE_PREFIX_PATH ${RYN_WINDOWS_PREFIX} ${CMAKE_PREFIX_PATH})
list(REMOVE_DUPLICATES CMAKE_PREFIX_PATH)
set(CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH} /usr/${RYN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config answers from the prefix only, never from the build machine.
if(RYN_WINDOWS_PREFIX)
    set(ENV{PKG_CONFIG_LIBDIR} ${RYN_WINDOWS_PREFIX}/lib/pkgconfig)
    set(ENV{PKG_CONFIG_PATH} "")
endif()

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
