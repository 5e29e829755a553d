#pragma once
// OpenGL 3.3 core without a loader: Mesa exports the entry points, the prototypes declare them.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
