#include "DisplayCheck.h"

#include <cstdlib>
#include <dlfcn.h>

namespace DisplayCheck
{
std::string Problem()
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == 0)
        return "no display: DISPLAY is not set (the app needs a graphical session)";

    // The framework loads the X library at run time too; so does this check,
    // which then needs no link to it.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (x11 == nullptr)
        return "the X11 library (libX11.so.6) cannot be loaded";
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    const auto open = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"));
    const auto close = reinterpret_cast<CloseDisplay>(dlsym(x11, "XCloseDisplay"));
    std::string problem;
    if (open == nullptr || close == nullptr)
        problem = "the X11 library lacks XOpenDisplay";
    else if (void* display = open(name); display == nullptr)
        problem = std::string("cannot open display \"") + name + "\"";
    else
        close(display);
    dlclose(x11);
    return problem;
}
} // namespace DisplayCheck
