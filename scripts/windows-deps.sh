# The recipe of the Windows dependency prefix (sourced by scripts/windows):
# every library Ryn and its tests link, cross-built from Debian's source
# packages. Changing this file changes the prefix's key, so it is rebuilt.
#
# SDL2, SDL2_image, GLEW and libsndfile are DLLs: programs and the engine must
# share one SDL and one GL loader, and the two DLLs carry their own format
# libraries inside. Everything else is static and ends up inside our DLLs.

# Source packages in two lanes that need nothing from each other, built side
# by side: one lane's single-threaded configure runs while the other compiles.
# Each lane is in build order; SDL2, the longest, comes first.
RYN_WIN_LANES=(
    "libsdl2 zlib libpng1.6 libjpeg-turbo libwebp libsdl2-image glew"
    "libogg libvorbis flac opus mpg123 lame libsndfile freetype imgui googletest box2d kissfft"
)
# shellcheck disable=SC2206
RYN_WIN_SOURCES=(${RYN_WIN_LANES[0]} ${RYN_WIN_LANES[1]})

# win_cmake <source dir> [options...]: configure, build and install one CMake project.
# -O2 as Debian builds them (CMake's Release -O3 takes longer to compile).
win_cmake() {
    local src="$1"
    shift
    local bdir="$src/_build"
    cmake -S "$src" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$RYN_ROOT/cmake/mingw-w64-x86_64.cmake" \
        -DRYN_WINDOWS_PREFIX="$WIN_PREFIX" -DCMAKE_INSTALL_PREFIX="$WIN_PREFIX" \
        -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_INSTALL_INCLUDEDIR=include -DCMAKE_INSTALL_BINDIR=bin \
        -DCMAKE_POLICY_DEFAULT_CMP0074=NEW \
        -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" "$@"
    cmake --build "$bdir" -j"$(nproc)"
    cmake --install "$bdir"
}

# win_configure <source dir> [options...]: an autotools project, static only.
win_configure() {
    local src="$1"
    shift
    (cd "$src" && ./configure --host=x86_64-w64-mingw32 --prefix="$WIN_PREFIX" \
        --enable-static --disable-shared --disable-dependency-tracking "$@" CC=x86_64-w64-mingw32-gcc-posix \
        CFLAGS="-O2" && make -j"$(nproc)" && make install)
}

win_build_zlib() {
    # Only the static library, under the name every Find module looks for.
    cmake -S "$1" -B "$1/_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$RYN_ROOT/cmake/mingw-w64-x86_64.cmake" \
        -DRYN_WINDOWS_PREFIX="$WIN_PREFIX"
    cmake --build "$1/_build" --target zlibstatic -j"$(nproc)"
    install -D -m644 "$1/_build/libzlibstatic.a" "$WIN_PREFIX/lib/libz.a"
    install -D -m644 -t "$WIN_PREFIX/include" "$1/zlib.h" "$1/_build/zconf.h"
    # libpng's pkg-config file requires it by name.
    mkdir -p "$WIN_PREFIX/lib/pkgconfig"
    printf '%s\n' "prefix=$WIN_PREFIX" 'libdir=${prefix}/lib' 'includedir=${prefix}/include' '' \
        'Name: zlib' 'Description: zlib compression library' \
        "Version: $(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$1/zlib.h")" \
        'Libs: -L${libdir} -lz' 'Cflags: -I${includedir}' >"$WIN_PREFIX/lib/pkgconfig/zlib.pc"
}
win_build_libpng1.6() {
    win_cmake "$1" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
}
win_build_libjpeg-turbo() {
    # Its own install-dir handling takes relative folders from the working
    # folder, not the prefix: absolute ones.
    win_cmake "$1" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
        -DCMAKE_INSTALL_LIBDIR="$WIN_PREFIX/lib" -DCMAKE_INSTALL_INCLUDEDIR="$WIN_PREFIX/include" \
        -DCMAKE_INSTALL_BINDIR="$WIN_PREFIX/bin" -DCMAKE_INSTALL_DATAROOTDIR="$WIN_PREFIX/share" \
        -DCMAKE_INSTALL_DOCDIR="$WIN_PREFIX/share/doc/libjpeg-turbo" \
        -DCMAKE_INSTALL_MANDIR="$WIN_PREFIX/share/man"
}
win_build_libwebp() {
    win_cmake "$1" -DBUILD_SHARED_LIBS=OFF -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF \
        -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF \
        -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF \
        -DWEBP_BUILD_EXTRAS=OFF -DWEBP_USE_THREAD=OFF
}
win_build_libsdl2() {
    win_cmake "$1" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
}
win_build_libsdl2-image() {
    # The same decoders as Debian's build for the formats Ryn reads.
    win_cmake "$1" -DBUILD_SHARED_LIBS=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_BACKEND_WIC=OFF -DSDL2IMAGE_PNG=ON \
        -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_WEBP=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
        -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF
}
win_build_glew() {
    win_cmake "$1/build/cmake" -DBUILD_UTILS=OFF
}
win_build_box2d() {
    win_cmake "$1" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF \
        -DBUILD_SHARED_LIBS=OFF
}
win_build_kissfft() {
    win_cmake "$1" -DKISSFFT_STATIC=ON -DKISSFFT_TEST=OFF -DKISSFFT_TOOLS=OFF -DKISSFFT_PKGCONFIG=ON \
        -DKISSFFT_DATATYPE=float -DKISSFFT_OPENMP=OFF
}
win_build_libogg() { win_cmake "$1" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF; }
win_build_libvorbis() { win_cmake "$1" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF; }
win_build_flac() {
    win_cmake "$1" -DBUILD_SHARED_LIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
        -DBUILD_TESTING=OFF -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF -DBUILD_CXXLIBS=OFF \
        -DWITH_STACK_PROTECTOR=OFF
}
win_build_opus() {
    # Its CMake build configures in seconds where its configure takes a
    # minute; the release tarball lacks one file of it, which only picks a
    # default build type. Stack protection would need libssp in every link.
    : >"$1/opus_buildtype.cmake"
    win_cmake "$1" -DBUILD_SHARED_LIBS=OFF -DOPUS_STACK_PROTECTOR=OFF -DBUILD_TESTING=OFF
}
win_build_mpg123() {
    # Its CMake port configures and builds in a fraction of its configure's
    # time. The same decoder as the configure build: the generic one (the
    # port would pick the x86-64 assembly), with that build's flags.
    local list="$1/ports/cmake/src/libmpg123/CMakeLists.txt"
    sed -i 's/^    set(MACHINE amd64)$/    set(MACHINE generic)/' "$list"
    [ "$(grep -c '^    set(MACHINE generic)$' "$list")" -eq 2 ]
    win_cmake "$1/ports/cmake" -DBUILD_SHARED_LIBS=OFF -DBUILD_LIBOUT123=OFF -DBUILD_PROGRAMS=OFF \
        -DCMAKE_C_FLAGS_RELEASE="-O2 -fomit-frame-pointer -funroll-all-loops -finline-functions -ffast-math"
}
win_build_lame() { win_configure "$1" --disable-frontend --disable-decoder; }
win_build_libsndfile() {
    # A DLL over static codecs: FLAC's headers are told it is no DLL, and
    # static mpg123 needs shlwapi at the end of the link.
    win_cmake "$1" -DBUILD_SHARED_LIBS=ON -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=ON \
        -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF \
        -DINSTALL_PKGCONFIG_MODULE=ON -DINSTALL_MANPAGES=OFF -DCMAKE_C_FLAGS="-DFLAC__NO_DLL" \
        -DCMAKE_C_STANDARD_LIBRARIES="-lshlwapi -lkernel32 -luser32 -lgdi32 -lwinspool -lshell32 -lole32 -loleaut32 -luuid -lcomdlg32 -ladvapi32"
}
win_build_freetype() {
    win_cmake "$1" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
win_build_imgui() {
    # Debian builds it with a Makefile of its own; the same library (core
    # files only, its bundled stb parts) as a small CMake project, and the
    # SDL2 and OpenGL2 backends as sources, as Debian ships them.
    cat >"$1/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(imgui CXX)
add_library(imgui STATIC imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp imgui_demo.cpp)
install(TARGETS imgui ARCHIVE DESTINATION lib)
install(FILES imgui.h imconfig.h imgui_internal.h imstb_rectpack.h imstb_textedit.h imstb_truetype.h
        DESTINATION include/imgui)
install(FILES backends/imgui_impl_sdl.h backends/imgui_impl_opengl2.h
        DESTINATION include/imgui/backends)
install(FILES backends/imgui_impl_sdl.cpp backends/imgui_impl_opengl2.cpp
        DESTINATION share/imgui/backends)
file(WRITE ${CMAKE_BINARY_DIR}/imgui.pc "prefix=${CMAKE_INSTALL_PREFIX}
libdir=\${prefix}/lib
includedir=\${prefix}/include/imgui

Name: imgui
Description: Dear ImGui
Version: 1.86
Libs: -L\${libdir} -limgui
Cflags: -I\${includedir}
")
install(FILES ${CMAKE_BINARY_DIR}/imgui.pc DESTINATION lib/pkgconfig)
CMAKE
    win_cmake "$1"
}
win_build_googletest() {
    # No test uses GMock; the test framework need not be fast.
    win_cmake "$1" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -Dgtest_force_shared_crt=ON \
        -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG"
}
