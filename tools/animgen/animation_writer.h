#pragma once

// Writes the animations and their list into a data folder's "anim" folder.

#include <string>
#include <vector>

#include "animation_sources.h"

bool WriteAnimationFolder(const std::vector<AnimationSource>& sources, const std::string& dataFolder,
                          std::string& error);
