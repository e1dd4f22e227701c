#pragma once
// What a trigger relay passes on: a collider entered, left or stays in the
// relay's volume.
namespace sky {

class Collider;

class ITriggerListener {
public:
    virtual ~ITriggerListener() = default;
    virtual void OnEnter(Collider& other) = 0;
    virtual void OnExit(Collider& other) = 0;
    virtual void OnStay(Collider& other) = 0;
};

}  // namespace sky
