#pragma once
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/TempDataDirectory.h"

/// A fresh headless engine per test with its own preferences directory, stepped by hand with a fixed delta.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 0.02f;
    platform::LogCapture log;
    platform::TempDataDirectory dataDir;  // before the engine: its final save lands here
    platform::Engine engine;

    void step(int frames = 1, float dt = kDt) { engine.runFrames(frames, dt); }
    platform::GameObject& make(const std::string& name, platform::Transform* parent = nullptr) {
        return engine.createObject(name, parent);
    }
};
