// The sanitizer build's leak report also covers the system's GL and X libraries, which keep some
// allocations for the life of the process. The video layer loads and unloads those libraries at run time,
// and a library already unloaded at exit leaves its leaks unattributed and impossible to suppress by
// name; so this program keeps them loaded, and suppresses leaks that lie wholly inside them — never ours.
#ifdef VELMORA_SANITIZED
#include <dlfcn.h>

#include <initializer_list>

namespace {

const bool kSystemLibrariesPinned = [] {
    for (const char* library :
         {"libGL.so.1", "libGLX.so.0", "libGLX_mesa.so.0", "libGLdispatch.so.0", "libX11.so.6", "libX11-xcb.so.1",
          "libxcb.so.1", "libXext.so.6", "libXrandr.so.2", "libXi.so.6", "libXcursor.so.1", "libXfixes.so.3",
          "libXrender.so.1", "libXss.so.1", "libXxf86vm.so.1", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    return true;
}();

} // namespace

extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    (void)kSystemLibrariesPinned;
    return "leak:libGL.so\n"
           "leak:libGLX.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libGLdispatch.so\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libX11.so\n"
           "leak:libX11-xcb.so\n"
           "leak:libxcb.so\n"
           "leak:libdbus-1.so\n";
}
#endif
