/*
 * Checks that the quit request and the target frame rate belong to the living engine and go with
 * it.
 */
#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"

using namespace platform;

TEST(Application, QuitRequestAndFrameRateArePerEngine) {
    {
        Engine e;
        EXPECT_FALSE(Application::quitRequested());
        EXPECT_EQ(Application::targetFrameRate(), -1);
        EXPECT_FALSE(Application::isEditor());
        Application::quit();
        Application::setTargetFrameRate(60);
        EXPECT_TRUE(Application::quitRequested());
        EXPECT_EQ(Application::targetFrameRate(), 60);
    }
    // Built only after the first engine is gone, so a leftover quit request or 60 would show here
    // instead of the defaults.
    Engine e;
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_EQ(Application::targetFrameRate(), -1);
}
