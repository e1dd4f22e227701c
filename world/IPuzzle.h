#pragma once
// A level puzzle as its stand and area see it. Operations in slot order.
#include <string>

namespace sky {

class IPuzzle {
public:
    virtual ~IPuzzle() = default;
    // Starts at the level the puzzle chooses.
    virtual void LaunchPuzzle() = 0;
    virtual void LaunchPuzzle(int level) = 0;
    virtual int GetCurrentLevel() const = 0;
    virtual std::string GetPuzzleName() const = 0;
    virtual bool IsRunning() const = 0;
    // The coins the stand announces.
    virtual int GetNextCurrencyReward() const = 0;
};

}  // namespace sky
