/*
 * Fills in the six default quality names, which the default level indexes.
 */
#include "platform/app/AppSettings.h"

namespace platform {

AppSettings::AppSettings(Engine& engine)
    : EngineService(engine), qualityNames{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"} {}

}  // namespace platform
