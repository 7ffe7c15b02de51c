#pragma once

#include <QString>

namespace corvane {

// What the process knows, before the window exists, about how it could draw.
struct GraphicsEnvironment {
    QString quickBackend;    // QT_QUICK_BACKEND: the user's own choice of Qt Quick renderer
    QString qpaPlatform;     // QT_QPA_PLATFORM
    QString libglSoftware;   // LIBGL_ALWAYS_SOFTWARE: Mesa asked to emulate the GPU
    QString galliumDriver;   // GALLIUM_DRIVER: Mesa's driver by name
    bool hasRenderNode = true; // a GPU's render node (/dev/dri/renderD*) exists
};

// The environment of this process.
GraphicsEnvironment currentGraphicsEnvironment();

// Whether the window draws with Qt Quick's software renderer instead of Qt's default
// (OpenGL, or another GPU interface). Qt's default redraws the whole window for every frame,
// which is what a GPU is for; where no GPU is to be had and Mesa emulates one on the
// processor (llvmpipe, softpipe), a monitor that changes a few figures a second costs
// many times more that way than with the software renderer, which repaints only what
// changed, loads no shader compiler and starts sooner. Offscreen windows have no GPU
// either. The user's own QT_QUICK_BACKEND always wins.
bool drawsInSoftware(const GraphicsEnvironment& environment);

} // namespace corvane
