/*
 * Translates GL error codes for logging and clears the errors GL has pending.
 */
#include "port/gl/GlError.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

namespace port {

const char* GlErrorName(unsigned error)
{
    switch (error) {
    case GL_NO_ERROR:
        return "GL_NO_ERROR";
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW:
        return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW:
        return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    // The name is given without the OES suffix of the constant.
    case GL_INVALID_FRAMEBUFFER_OPERATION_OES:
        return "GL_INVALID_FRAMEBUFFER_OPERATION";
    default:
        return "unknown GL error";
    }
}

unsigned GlTakeError()
{
    const GLenum first = glGetError();
    if (first == GL_NO_ERROR)
        return 0;
    // The bound ends the loop even if glGetError keeps reporting errors, as it may with no context
    // current. At most 17 codes are read, and the later ones are dropped.
    for (int drained = 0; drained < 16 && glGetError() != GL_NO_ERROR; ++drained) {
    }
    return first;
}

} // namespace port
