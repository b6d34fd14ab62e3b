#pragma once
// What a component of a pooled object may implement to hear when the pool hands its object out or
// takes it back.
class IRecyclableInstance {
public:
    virtual ~IRecyclableInstance() = default;
    virtual void ActivateInstance() = 0;
    virtual void DeactivateInstance() = 0;
};
