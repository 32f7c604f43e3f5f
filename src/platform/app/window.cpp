#include "platform/app/window.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace solar {
namespace {

std::string lastGlfwError;

void RememberError(int, const char* description) {
  lastGlfwError = description != nullptr ? description : "unknown GLFW error";
}

void OnKey(GLFWwindow* window, int key, int, int action, int) {
  if (key == GLFW_KEY_ESCAPE && action == GLFW_PRESS) glfwSetWindowShouldClose(window, GLFW_TRUE);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, int samples,
                                     std::string* error) {
  glfwSetErrorCallback(RememberError);
  if (glfwInit() != GLFW_TRUE) {
    *error = "no display to open a window on (" + lastGlfwError + ")";
    return nullptr;
  }
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
#ifdef GLFW_SCALE_TO_MONITOR
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
#endif
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  glfwWindowHint(GLFW_SAMPLES, samples > 1 ? samples : 0);
  GLFWwindow* window = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
  if (window == nullptr && samples > 1) {
    // A display without multisampled configurations still gets a window, with sharp edges.
    glfwWindowHint(GLFW_SAMPLES, 0);
    window = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
  }
  if (window == nullptr) {
    *error = "no OpenGL ES 3.0 window through EGL could be made (" + lastGlfwError + ")";
    glfwTerminate();
    return nullptr;
  }
  glfwMakeContextCurrent(window);
#ifndef __EMSCRIPTEN__
  // In a browser the page's animation frames set the pace.
  glfwSwapInterval(1);
#endif
  glfwSetKeyCallback(window, OnKey);
  std::unique_ptr<Window> result(new Window());
  result->window_ = window;
  return result;
}

Window::~Window() {
  if (window_ != nullptr) glfwDestroyWindow(static_cast<GLFWwindow*>(window_));
  glfwTerminate();
}

bool Window::ShouldClose() const {
  return glfwWindowShouldClose(static_cast<GLFWwindow*>(window_)) == GLFW_TRUE;
}

void Window::PollEvents() {
  glfwPollEvents();
}

void Window::SwapBuffers() {
  glfwSwapBuffers(static_cast<GLFWwindow*>(window_));
}

void Window::FramebufferSize(int* width, int* height) const {
  glfwGetFramebufferSize(static_cast<GLFWwindow*>(window_), width, height);
}

void Window::WindowSize(int* width, int* height) const {
  glfwGetWindowSize(static_cast<GLFWwindow*>(window_), width, height);
}

}  // namespace solar
