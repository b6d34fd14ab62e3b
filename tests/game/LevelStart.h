#pragma once
// Where the player stands so that the game scene plays a given level of the first story or of its side
// story next: the stored progress, and for a side story the level runner's branch.
#include "MiniFramework/ActionMap.h"
#include "data/UserData.h"

namespace gametest {

// The story level the player has reached when the first side story is played.
constexpr int kStoryLevelBeforeSideStory = 1002;

// A story level when sideStoryLevelIndex is -1, else that level (counted from 0) of the first side
// story. Answers the story level the player now stands at, the highest one reached so far.
inline int StandBefore(int level, int sideStoryLevelIndex) {
    const bool sideStory = sideStoryLevelIndex >= 0;
    const int storyLevel = sideStory ? kStoryLevelBeforeSideStory : level;
    UserData::Single().SetMaxUnlockLevel(storyLevel);
    UserData::Single().SetCurrLevel(storyLevel);
    if (sideStory) {
        ActionMap::IsInBranch = true;
        ActionMap::BranchIndex = 1;  // side stories are numbered from 1
        ActionMap::BranchLevelIndex = sideStoryLevelIndex;
        ActionMap::BranchLevelId = level;
    }
    return storyLevel;
}

}  // namespace gametest
