// The one place that picks the GL header: OpenGL 3.3 core through epoxy on the desktop, OpenGL ES 3 (WebGL 2)
// in the browser build. The drawing code is written to the part both share.
#pragma once

#if defined(VELMORA_GLES)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace Platform {

/// The version lines of the two targets, with the default precisions that ES asks for.
inline constexpr const char* GLSL_PREAMBLE_DESKTOP = "#version 330 core\n";
inline constexpr const char* GLSL_PREAMBLE_ES = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

/// Put before every shader source, which starts at its first declaration: the targets differ only in the
/// version line.
#if defined(VELMORA_GLES)
inline constexpr const char* GLSL_PREAMBLE = GLSL_PREAMBLE_ES;
#else
inline constexpr const char* GLSL_PREAMBLE = GLSL_PREAMBLE_DESKTOP;
#endif

} // namespace Platform
