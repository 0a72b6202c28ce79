#pragma once
// The automatic player of one level: for every frame, the input bits a
// player would give the crab. It goes for the nearest treasure, for the
// nearest food when the crab's energy runs low and into the nearest hole
// when the danger runs high, and comes out when the danger has fallen.
//
// Its way is planned on a shadow of the level (a crab of its own over the
// same garbage, masks and items) with the reach search, so planning neither
// moves the level's crab, takes its items nor plays a sound. The shadow
// crab walks exactly as the real one while the speed factor is 1.

#include <memory>
#include <vector>

#include "game/crab.h"
#include "game/game_sounds.h"
#include "game/gauges.h"
#include "game/object_store.h"
#include "game/reach.h"
#include "game/scene.h"

namespace quillo {

struct PilotLimits {
    double eatBelow = 20;       // energy under which food counts as much as treasure
    double hideAbove = 75;      // danger over which it goes into the nearest hole
    double hideNearAbove = 55;  // danger over which it hides in a hole close by
    double leaveBelow = 3;      // danger under which it comes out again
    int searchPlaces = 40000;   // places a plan looks at, at most
    int nearPlaces = 300;       // places within which a hole counts as close by
};

class Pilot {
  public:
    // The level as built: its scene and store, the crab (for its walk box
    // and masks) and the crab's picture folder.
    Pilot(const CScene& scene, const CObjectStore& store, const CCrab& crab, int crabFolder,
          PilotLimits limits = {});
    ~Pilot();
    Pilot(const Pilot&) = delete;
    Pilot& operator=(const Pilot&) = delete;

    // The input bits for this frame, seen from the level's crab, store and
    // gauges as they are now.
    int Input(const CCrab& crab, const CObjectStore& store, const CGauges& gauges);

    // Plans made so far (for tests and the trace).
    int plans() const { return plans_; }

  private:
    enum class Aim { Items, Hole };
    // A way to the nearest goal: a hole, or treasure (and food if `eat`).
    bool plan(const CCrab& crab, const CObjectStore& store, Aim aim, bool eat, bool jumps,
              int places);
    bool replan(const CCrab& crab, const CObjectStore& store, const CGauges& gauges);
    // Whether the planned move due now has run its course.
    bool moveDone(const CCrab& crab) const;
    // The input of the planned move due now.
    int emit(const CCrab& crab);

    PilotLimits limits_;
    CScene shadowScene_;
    CObjectStore shadowStore_;
    GameSounds silent_;
    std::unique_ptr<CGauges> shadowGauges_;
    std::unique_ptr<CCrab> shadowCrab_;

    std::vector<ReachMove> path_;
    size_t step_ = 0;
    int framesInMove_ = 0;
    int lastX_ = 0, lastY_ = 0;
    Aim aim_ = Aim::Items;
    bool hideWhenThere_ = false;
    int plans_ = 0;
};

}  // namespace quillo
