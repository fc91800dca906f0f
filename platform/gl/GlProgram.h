// A linked shader program and its uniform locations. GL names are plain unsigned ints here, so that no GL
// header leaves the .cpp files. Needs a current GL context for its whole life.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Math.h"

namespace Platform {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; false with the compiler's words in `error`. Sources start at their first
    /// declaration: the version line of the target is put before them (GlApi.h), or `preamble` when given.
    bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource, std::string* error,
               const char* preamble = nullptr);
    unsigned Id() const { return mId; }
    void Use() const;

    /// -1 for a uniform the program does not have (the driver may drop unused ones).
    int Location(const char* name);
    void Set(const char* name, int value);
    void Set(const char* name, float value);
    void Set(const char* name, const Vec2& value);
    void Set(const char* name, const Vec3& value);
    void Set(const char* name, const Vec4& value);
    void Set(const char* name, const Mat4& value);
    void SetMat3(const char* name, const Mat4& upperLeft);

private:
    unsigned mId = 0;
    std::unordered_map<std::string, int> mLocations;
};

} // namespace Platform
