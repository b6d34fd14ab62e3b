#pragma once
// The screen corners and edge middles of the hidden debug tap gesture (the runtime debug trigger's
// positions); the settings asset lists a sequence of them.

enum class CommandPosEnum {
    LeftTop = 0,
    Top = 1,
    RightTop = 2,
    Right = 3,
    RightBottom = 4,
    Bottom = 5,
    LeftBottom = 6,
    Left = 7,
};
