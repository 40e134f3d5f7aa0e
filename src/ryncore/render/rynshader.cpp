// GLSL programs: one vertex and one fragment file per program, named by the
// driver's program handle, and the uniform setters for the shared value types.
#include "ryncore.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "common/rynassert.h"
#include "ryncore/render/rynbackend_internal.h"
#include "ryncore/render/rynbatch_internal.h"
#include "ryncore/rynfilesystem_internal.h"

namespace {

// The largest shader file read. Shaders are a few kilobytes; a file larger
// than this is not one, and reading it whole could take all memory.
constexpr long kMaxShaderBytes = 1024 * 1024;

// The whole text of a resource file, zero-terminated; null when the file
// cannot be opened or is larger than kMaxShaderBytes, which standard error
// is told (the program is dropped without any other sign). The caller frees
// it.
char* readWholeFile(const char* fileName) {
    FILE* file = rynFileSystemOpenFile(fileName, "rt");
    if (file == nullptr) {
        ryn::filesystem::reportOpenFailure(fileName);
        return nullptr;
    }
    char* text = nullptr;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        length = std::ftell(file);
        std::rewind(file);
    }
    if (length > kMaxShaderBytes) {
        std::fprintf(stderr,
                     "Cannot read the shader \"%s\": %ld bytes, more than the %ld a shader file "
                     "may have\n",
                     fileName, length, kMaxShaderBytes);
        std::fflush(stderr);
        std::fclose(file);
        return nullptr;
    }
    if (length >= 1) {
        text = RYN_CHECK_ALLOC(static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1)));
        // Text mode may deliver fewer bytes than the length.
        const size_t got = std::fread(text, 1, static_cast<size_t>(length), file);
        text[got] = '\0';
    } else {
        // An empty file is handed over as empty text: the driver then says it
        // does not compile instead of being given no string at all.
        text = RYN_CHECK_ALLOC(static_cast<char*>(std::calloc(1, 1)));
    }
    std::fclose(file);
    return text;
}

int uniformLocation(int program, const char* name) {
    // The new value must not reach what was drawn before it.
    ryn::graphics::batchDraw();
    // Without the shader entry points (before rynGraphicsInit, or on a driver
    // without them) no name has a location: the report below says so instead
    // of a call through a null pointer.
    const int location =
        ryn::render::backend().uniformLocation(static_cast<uint32_t>(program), name);
    RYN_ASSERT(location >= 0);
    return location;
}

void setFloats(int program, const char* name, std::initializer_list<float> values) {
    const int location = uniformLocation(program, name);
    ryn::render::backend().setUniformFloats(location, static_cast<int>(values.size()),
                                            values.begin());
}

} // namespace

extern "C" {

int rynGraphicsCreateGLSLShader(const char* vertexFile, const char* fragmentFile) {
    if (!rynGraphicsIsSupportGLSL()) {
        return -1;
    }
    // Both files are read before any GL object is made, so a missing (or too
    // large) file leaves no shader objects behind.
    char* vertexSource = readWholeFile(vertexFile);
    if (vertexSource == nullptr) {
        return 0;
    }
    char* fragmentSource = readWholeFile(fragmentFile);
    if (fragmentSource == nullptr) {
        std::free(vertexSource);
        return 0;
    }
    const uint32_t program = ryn::render::backend().createProgram(vertexSource, fragmentSource,
                                                                  vertexFile, fragmentFile);
    std::free(vertexSource);
    std::free(fragmentSource);
    // A new program is in use at once (the default mode's GL call did so).
    ryn::graphics::useProgram(program);
    ryn::graphics::done();
    return static_cast<int>(program);
}

void rynGraphicsActiveGLSLShader(int program) {
    if (!rynGraphicsIsSupportGLSL()) {
        return;
    }
    const ryn::graphics::Call call;
    ryn::graphics::useProgram(static_cast<uint32_t>(program));
}

// The location comes from the named program; the value goes to the program in use.

void rynGraphicsSetGLSLShaderIntAttrb(int program, const char* name, int value) {
    ryn::render::backend().setUniformInt(uniformLocation(program, name), value);
}

void rynGraphicsSetGLSLShaderFloatAttrb(int program, const char* name, float value) {
    setFloats(program, name, {value});
}

void rynGraphicsSetGLSLShaderVec2Attrb(int program, const char* name, rynVec2 value) {
    setFloats(program, name, {value.x, value.y});
}

void rynGraphicsSetGLSLShaderPointAttrb(int program, const char* name, rynPoint value) {
    setFloats(program, name, {value.x, value.y});
}

void rynGraphicsSetGLSLShaderDimensionAttrb(int program, const char* name, rynDimension value) {
    setFloats(program, name, {value.width, value.height});
}

void rynGraphicsSetGLSLShaderColorAttrb(int program, const char* name, rynColor value) {
    setFloats(program, name, {value.red, value.green, value.blue, value.alpha});
}

void rynGraphicsSetGLSLShaderRectAttrb(int program, const char* name, rynRect value) {
    setFloats(program, name, {value.x, value.y, value.width, value.height});
}

} // extern "C"
