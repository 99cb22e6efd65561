/*
 * Each function here reads or writes the AppSettings service of the current engine, looked up anew
 * on every call, so the values follow the engine and nothing is cached.
 */
#include "platform/app/Application.h"

#include "platform/app/AppSettings.h"
#include "platform/core/Engine.h"

namespace platform {

namespace {
AppSettings& settings() { return Engine::current("Application").service<AppSettings>(); }
}  // namespace

void Application::quit() { settings().quitRequested = true; }
bool Application::quitRequested() { return settings().quitRequested; }
int Application::targetFrameRate() { return settings().targetFrameRate; }
void Application::setTargetFrameRate(int framesPerSecond) { settings().targetFrameRate = framesPerSecond; }

}  // namespace platform
