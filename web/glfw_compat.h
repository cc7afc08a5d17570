/* raylib's web platform calls two GLFW 3.3 functions that the GLFW 3.2 of
   Debian 12's emscripten lacks. This header, force-included (-include) into
   the raylib build, declares them; glfw_compat.c, linked into the game,
   defines them. raylib's source is untouched. */
#ifndef TAPPALOO_GLFW_COMPAT_H
#define TAPPALOO_GLFW_COMPAT_H
typedef struct GLFWwindow GLFWwindow;
typedef void (*GLFWwindowcontentscalefun)(GLFWwindow*, float, float);
void glfwSetWindowAttrib(GLFWwindow* window, int attrib, int value);
GLFWwindowcontentscalefun glfwSetWindowContentScaleCallback(GLFWwindow* window,
                                                            GLFWwindowcontentscalefun callback);
#endif
