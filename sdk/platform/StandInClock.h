#pragma once
// When the SDK stand-ins that answer later deliver their answers, and what
// the ones that report a device state answer.
//
// On the game clock (the default: headless runs and tests) a scripted delay
// counts seconds of the world's unscaled clock, which a headless run
// advances by its fixed frame delta, and device states are scripted: the
// same command line gets every answer on the same frame every run. In real
// time (window builds) a delay counts seconds of the wall clock and device
// states are read from the system, as on a device. Process-wide.
namespace sky {

enum class StandInTiming { GameClock, RealTime };

class StandInClock {
public:
    StandInClock() = delete;

    static StandInTiming timing();
    static void SetTiming(StandInTiming timing);
    static bool onGameClock() { return timing() == StandInTiming::GameClock; }
};

}  // namespace sky
