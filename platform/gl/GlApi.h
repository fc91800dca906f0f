// The one place that picks the GL header: OpenGL 3.3 core through epoxy on the desktop, OpenGL ES 3 (WebGL 2)
// in the browser build. The drawing code is written to the part both share.
#pragma once

#if defined(VELMORA_GLES)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace Platform {

/// Put before every shader source, which starts at its first declaration: the targets differ only in the
/// version line and the default precisions that ES asks for.
#if defined(VELMORA_GLES)
inline constexpr const char* GLSL_PREAMBLE = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* GLSL_PREAMBLE = "#version 330 core\n";
#endif

} // namespace Platform
