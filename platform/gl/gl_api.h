#pragma once
// OpenGL entry points, linked directly (Mesa and glvnd export every function we use).
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
