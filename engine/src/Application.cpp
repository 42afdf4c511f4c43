#include "Application.h"

Application* gApplication = nullptr;

Application::Application() : mWindowInfo(new WindowInfo()) {}
Application::~Application() { delete mWindowInfo; }
