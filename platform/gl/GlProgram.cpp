/*
 * Compiles a vertex and a fragment shader behind a shared version preamble, links them and sets
 * uniforms by name. Build must succeed before Use, and Use must come before any Set, because the
 * glUniform calls write to the program in use, not to this object's. Uniform locations are looked
 * up once and cached until the next successful Build. Everything here, the destructor included,
 * needs a current GL context.
 */
#include "platform/gl/GlProgram.h"

#include "platform/gl/GlApi.h"
#include <glm/gtc/type_ptr.hpp>

namespace Platform {

namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the closing NUL, which the trimming below removes together with trailing
    // line breaks.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) {
        if (program)
            glGetProgramInfoLog(object, length, nullptr, log.data());
        else
            glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

GLuint Compile(GLenum stage, const char* preamble, const char* source, std::string* error) {
    const GLuint shader = glCreateShader(stage);
    // GL joins the two strings in order. The preamble has to be first because #version must
    // precede the declarations.
    const char* parts[] = {preamble, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (error) *error = InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlProgram::~GlProgram() {
    if (mId) glDeleteProgram(mId);
}

bool GlProgram::Build(std::string_view name, const char* vertexSource, const char* fragmentSource, std::string* error,
                      const char* preamble) {
    if (!preamble) preamble = GLSL_PREAMBLE;
    std::string why;
    const GLuint vs = Compile(GL_VERTEX_SHADER, preamble, vertexSource, &why);
    if (!vs) {
        if (error) *error = std::string(name) + " vertex shader: " + why;
        return false;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, preamble, fragmentSource, &why);
    if (!fs) {
        glDeleteShader(vs);
        if (error) *error = std::string(name) + " fragment shader: " + why;
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it along with the program, so nothing
    // else has to keep the ids.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (error) *error = std::string(name) + " program: " + InfoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    // The old program is replaced only after the new one has linked, so a failed rebuild leaves
    // the previous program and its locations usable.
    if (mId) glDeleteProgram(mId);
    mId = program;
    // Locations belong to one linked program and may differ in the next.
    mLocations.clear();
    return true;
}

void GlProgram::Use() const { glUseProgram(mId); }

// A name the program does not use is cached as -1, which the glUniform calls silently ignore.
int GlProgram::Location(const char* name) {
    auto it = mLocations.find(name);
    if (it == mLocations.end()) it = mLocations.emplace(name, glGetUniformLocation(mId, name)).first;
    return it->second;
}

void GlProgram::Set(const char* name, int value) { glUniform1i(Location(name), value); }
void GlProgram::Set(const char* name, float value) { glUniform1f(Location(name), value); }
void GlProgram::Set(const char* name, const Vec2& v) { glUniform2fv(Location(name), 1, glm::value_ptr(v)); }
void GlProgram::Set(const char* name, const Vec3& v) { glUniform3fv(Location(name), 1, glm::value_ptr(v)); }
void GlProgram::Set(const char* name, const Vec4& v) { glUniform4fv(Location(name), 1, glm::value_ptr(v)); }
void GlProgram::Set(const char* name, const Mat4& m) {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}
// Keeps the upper-left 3 × 3 part, rotation and scale, and drops the translation.
void GlProgram::SetMat3(const char* name, const Mat4& m) {
    const glm::mat3 n(m);
    glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(n));
}

} // namespace Platform
