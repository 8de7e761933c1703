#include <array>
#include <string_view>

#include "src/archery/archery_looks.h"
#include "src/dodge/dodge_looks.h"
#include "src/gameplay/climb_looks.h"
#include "src/ski_jump/ski_jump_looks.h"
#include "src/sprint/sprint_looks.h"
#include "src/ui/event_looks.h"

namespace zenvar {

// Every event's looks, each filled in its event's folder. The interface reaches them through
// find_event_looks alone, so it names no event.
const EventLooks* find_event_looks(std::string_view code) {
    static const std::array<const EventLooks*, 5> LOOKS = {
        &CLIMB_LOOKS, &DODGE_LOOKS, &SKI_JUMP_LOOKS, &ARCHERY_LOOKS, &SPRINT_LOOKS};
    for (const EventLooks* looks : LOOKS) {
        if (looks->code == code) {
            return looks;
        }
    }
    return nullptr;
}

}  // namespace zenvar
