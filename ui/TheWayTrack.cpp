/*
 * Binds the slot list and refuses one whose star needs fall.
 */
#include "ui/TheWayTrack.h"

#include <string>

namespace sky {

void TheWayTrack::Describe(TypeBuilder<TheWayTrack>& t) {
    t.Base<DataAsset>();
    t.Field("waySlots", &TheWayTrack::waySlots);
    // Starts at 1 so that a previous slot exists; empty and one-slot tracks pass. Equal needs pass
    // too: 5, 5, 8 is accepted.
    t.Check([](const TheWayTrack& track) {
        for (std::size_t i = 1; i < track.waySlots.size(); ++i)
            if (track.waySlots[i].NeededStars < track.waySlots[i - 1].NeededStars)
                return Refusal{"waySlots[" + std::to_string(i) + "].NeededStars",
                               "must not be below the previous slot's (" +
                                   std::to_string(track.waySlots[i - 1].NeededStars) + ")"};
        return Refusal{};
    });
}

}  // namespace sky
