/* Neither matters in a browser tab: a canvas has no window attributes to set,
   and its content scale is the page's. */
#include "glfw_compat.h"

void glfwSetWindowAttrib(GLFWwindow* window, int attrib, int value) {
    (void)window;
    (void)attrib;
    (void)value;
}

GLFWwindowcontentscalefun glfwSetWindowContentScaleCallback(GLFWwindow* window,
                                                            GLFWwindowcontentscalefun callback) {
    (void)window;
    (void)callback;
    return 0;
}
