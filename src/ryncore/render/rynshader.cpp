// GLSL programs: one vertex and one fragment file per program, named by the
// driver's program handle, and the uniform setters for the shared value types.
#include "ryncore.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/rynassert.h"
#include "ryncore/render/rynbatch_internal.h"
#include "ryncore/rynfilesystem_internal.h"

namespace {

// The whole text of a resource file, zero-terminated; null when the file
// cannot be opened, which standard error is told (the program is dropped
// without any other sign). The caller frees it.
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

// The driver's info log of a shader or program object.
std::vector<char> infoLog(GLhandleARB object) {
    GLint length = 0;
    glGetObjectParameterivARB(object, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    GLsizei written = 0;
    glGetInfoLogARB(object, length, &written, log.data());
    // One line end after the log, whether or not the driver ended it with one.
    for (size_t end = std::strlen(log.data()); end > 0 && log[end - 1] == '\n'; --end) {
        log[end - 1] = '\0';
    }
    return log;
}

// Compile and link errors change no result; they go to standard error so the
// game's author sees why the picture is wrong.
void reportCompile(GLhandleARB shader, const char* kind, const char* fileName) {
    GLint compiled = GL_FALSE;
    glGetObjectParameterivARB(shader, GL_OBJECT_COMPILE_STATUS_ARB, &compiled);
    if (compiled == GL_FALSE) {
        std::fprintf(stderr, "%s shader \"%s\" did not compile:\n%s\n", kind, fileName,
                     infoLog(shader).data());
        std::fflush(stderr);
    }
}

void reportLink(GLhandleARB program, const char* vertexFile, const char* fragmentFile) {
    GLint linked = GL_FALSE;
    glGetObjectParameterivARB(program, GL_OBJECT_LINK_STATUS_ARB, &linked);
    if (linked == GL_FALSE) {
        std::fprintf(stderr, "GLSL program of \"%s\" and \"%s\" did not link:\n%s\n", vertexFile,
                     fragmentFile, infoLog(program).data());
        std::fflush(stderr);
    }
}

GLhandleARB compile(GLenum kind, const char* source) {
    const GLhandleARB shader = glCreateShaderObjectARB(kind);
    const GLcharARB* text = source;
    glShaderSourceARB(shader, 1, &text, nullptr);
    glCompileShaderARB(shader);
    return shader;
}

GLint uniformLocation(int program, const char* name) {
    // The new value must not reach what was drawn before it.
    ryn::graphics::batchDraw();
    // Without the shader entry points (before rynGraphicsInit, or on a driver
    // without them) no name has a location: the report below says so instead
    // of a call through a null pointer.
    const GLint location = glGetUniformLocationARB != nullptr
                               ? glGetUniformLocationARB(static_cast<GLhandleARB>(program), name)
                               : -1;
    RYN_ASSERT(location >= 0);
    return location;
}

} // namespace

extern "C" {

int rynGraphicsCreateGLSLShader(const char* vertexFile, const char* fragmentFile) {
    if (!rynGraphicsIsSupportGLSL()) {
        return -1;
    }
    // Both files are read before any GL object is made, so a missing file
    // leaves no shader objects behind.
    char* vertexSource = readWholeFile(vertexFile);
    if (vertexSource == nullptr) {
        return 0;
    }
    char* fragmentSource = readWholeFile(fragmentFile);
    if (fragmentSource == nullptr) {
        std::free(vertexSource);
        return 0;
    }
    const GLhandleARB vertexShader = compile(GL_VERTEX_SHADER_ARB, vertexSource);
    const GLhandleARB fragmentShader = compile(GL_FRAGMENT_SHADER_ARB, fragmentSource);
    std::free(vertexSource);
    std::free(fragmentSource);
    reportCompile(vertexShader, "Vertex", vertexFile);
    reportCompile(fragmentShader, "Fragment", fragmentFile);

    const GLhandleARB program = glCreateProgramObjectARB();
    glAttachObjectARB(program, vertexShader);
    glAttachObjectARB(program, fragmentShader);
    glLinkProgramARB(program);
    reportLink(program, vertexFile, fragmentFile);
    ryn::graphics::batchDraw();
    glUseProgramObjectARB(program);
    ryn::graphics::forgetProgram();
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
    glUniform1iARB(uniformLocation(program, name), value);
}

void rynGraphicsSetGLSLShaderFloatAttrb(int program, const char* name, float value) {
    glUniform1fARB(uniformLocation(program, name), value);
}

void rynGraphicsSetGLSLShaderVec2Attrb(int program, const char* name, rynVec2 value) {
    glUniform2fARB(uniformLocation(program, name), value.x, value.y);
}

void rynGraphicsSetGLSLShaderPointAttrb(int program, const char* name, rynPoint value) {
    glUniform2fARB(uniformLocation(program, name), value.x, value.y);
}

void rynGraphicsSetGLSLShaderDimensionAttrb(int program, const char* name, rynDimension value) {
    glUniform2fARB(uniformLocation(program, name), value.width, value.height);
}

void rynGraphicsSetGLSLShaderColorAttrb(int program, const char* name, rynColor value) {
    glUniform4fARB(uniformLocation(program, name), value.red, value.green, value.blue, value.alpha);
}

void rynGraphicsSetGLSLShaderRectAttrb(int program, const char* name, rynRect value) {
    glUniform4fARB(uniformLocation(program, name), value.x, value.y, value.width, value.height);
}

} // extern "C"
