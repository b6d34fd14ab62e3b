#pragma once
// A reusable cell of a list screen (an answer button, a level or outfit cell).
#include <any>
#include <vector>

class IBaseItem {
public:
    virtual ~IBaseItem() = default;
    virtual void SetData(const std::vector<std::any>& args) = 0;
    virtual void Refresh(const std::vector<std::any>& args) = 0;
    virtual void Hide() = 0;
};
