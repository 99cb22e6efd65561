#pragma once
#include <vector>

#include "ExtraScript/SkillSystem/SkillData.h"

/// The catalogue of the game's skills (project data; no code reads it).
struct SkillDatabase {
    std::vector<const SkillData*> skills;
};
