/*
 * Steers a crab by planning on shadow copies: its own scene sharing the level's garbage layer, a
 * copy of the object store, and a silent gauges and crab. plan explores the places reachable from
 * the crab's position toward a hole or useful items and keeps the move path. replan picks the aim
 * from danger and energy. Input, called for each frame, advances through the path and returns the
 * input for the current move. It replans when the path ends, when danger grows urgent, or when a
 * jump comes up without enough energy.
 */
#include "game/pilot.h"

#include "gfx/transform.h"

namespace quillo {

namespace {

// A jump needs more than 40 energy and costs 28: plan jumps only above this.
constexpr double kPlanJumpsAbove = 45;

}  // namespace

Pilot::Pilot(const CScene& scene, const CObjectStore& store, const CCrab& crab, int crabFolder,
             PilotLimits limits)
    : limits_(limits), shadowStore_(store) {
    // The shadow scene borrows the level's garbage layer; it scrolls alone.
    shadowScene_.garbageLayer = scene.garbageLayer;
    shadowScene_.maxScroll = scene.maxScroll;
    shadowGauges_ = std::make_unique<CGauges>(shadowScene_, silent_);
    shadowCrab_ =
        std::make_unique<CCrab>(shadowScene_, shadowStore_, *shadowGauges_, silent_, 5, crabFolder);
    shadowCrab_->SetWalkBox(crab.minX(), crab.minY(), crab.maxX(), crab.maxY());
    shadowCrab_->SetMasks(DOB_ImageCreate(crab.maskRight(), IMAGE_TRANSFORM(0)),
                          DOB_ImageCreate(crab.maskLeft(), IMAGE_TRANSFORM(0)));
}

Pilot::~Pilot() {
    // The crab goes first because it was built holding the shadow gauges.
    shadowCrab_.reset();
    shadowGauges_.reset();
    // Only the borrowed layer is left in the shadow scene: not its to free.
    shadowScene_.garbageLayer = v_image{};
}

bool Pilot::plan(const CCrab& crab, const CObjectStore& store, Aim aim, bool eat, bool jumps,
                 int places) {
    ++plans_;
    // Each plan starts from the live store's current state, and exploration works on the copy
    // alone.
    shadowStore_ = store;
    shadowCrab_->setSpeedFactor(crab.speedFactor());
    LevelReach reach(*shadowCrab_, shadowStore_, *shadowGauges_);
    reach.AllowJumps(jumps);
    const std::vector<ItemValue>& values = reach.itemValues();
    const int w = crab.width(), h = crab.height();
    // An item counts as a goal only with points, or with energy when eat is set: with eat false,
    // an item worth 5 energy and 0 points does not count.
    auto goal = [&](const ReachPlace& to, const std::vector<int>& taken) {
        if (aim == Aim::Hole)
            return shadowStore_.FindHole(to.x, to.y, w, h).has_value();
        for (int i : taken) {
            const ItemValue& v = values[static_cast<size_t>(i)];
            if (v.points > 0 || (eat && v.energy > 0))
                return true;
        }
        return false;
    };
    const ReachPlace start{crab.x(), crab.y(), (crab.state() & kCrabRight) != 0};
    path_.clear();
    step_ = 0;
    framesInMove_ = 0;
    aim_ = aim;
    hideWhenThere_ = false;
    // Already at a hole: the path stays empty and the next Input hides.
    if (aim == Aim::Hole && goal(start, {})) {
        hideWhenThere_ = true;
        return true;
    }
    if (!reach.Explore(start, places, goal))
        return false;
    path_ = reach.goalPath();
    hideWhenThere_ = aim == Aim::Hole;
    return true;
}

bool Pilot::replan(const CCrab& crab, const CObjectStore& store, const CGauges& gauges) {
    const bool jumps = gauges.Energy() > kPlanJumpsAbove;
    const bool eat = gauges.Energy() < limits_.eatBelow;
    if (!store.holes().empty()) {
        if (gauges.Danger() >= limits_.hideAbove)
            return plan(crab, store, Aim::Hole, eat, jumps, limits_.searchPlaces);
        if (gauges.Danger() >= limits_.hideNearAbove &&
            plan(crab, store, Aim::Hole, eat, jumps, limits_.nearPlaces))
            return true;
    }
    return plan(crab, store, Aim::Items, eat, jumps, limits_.searchPlaces) ||
           (!jumps && plan(crab, store, Aim::Items, true, false, limits_.searchPlaces));
}

bool Pilot::moveDone(const CCrab& crab) const {
    if (framesInMove_ == 0)
        return false;
    // Input returns 0 while the crab jumps, so a jump emitted once is over by the next call.
    if (path_[step_] == ReachMove::Jump)
        return true;  // the crab stands again (or refused the jump)
    // A walk ends after kWalkFrames frames, or as soon as the crab has not moved since the last
    // frame.
    return framesInMove_ >= LevelReach::kWalkFrames || (crab.x() == lastX_ && crab.y() == lastY_);
}

int Pilot::emit(const CCrab& crab) {
    lastX_ = crab.x();
    lastY_ = crab.y();
    ++framesInMove_;
    return ReachMoveInput(path_[step_]);
}

int Pilot::Input(const CCrab& crab, const CObjectStore& store, const CGauges& gauges) {
    const int state = crab.state();
    if (state & kCrabInHole) {
        path_.clear();
        step_ = 0;
        aim_ = Aim::Items;
        // In a hole the path is dropped; the crab comes up once hidden and not busy, with danger
        // at or below leaveBelow.
        if ((state & kCrabHidden) && !(state & kCrabBusy) && gauges.Danger() <= limits_.leaveBelow)
            return kInputUp;
        return 0;
    }
    if (state & (kCrabBusy | kCrabJumping))
        return 0;
    while (step_ < path_.size() && moveDone(crab)) {
        ++step_;
        framesInMove_ = 0;
    }
    const bool done = step_ >= path_.size();
    if (done && hideWhenThere_) {
        hideWhenThere_ = false;
        return kInputHide;
    }
    // An urgent replan waits for the current move to finish, since it needs framesInMove_ at 0.
    const bool urgent = gauges.Danger() >= limits_.hideAbove && aim_ != Aim::Hole;
    const bool noEnergy =
        !done && path_[step_] == ReachMove::Jump && framesInMove_ == 0 && gauges.Energy() <= 40;
    if (done || (framesInMove_ == 0 && urgent) || noEnergy) {
        if (!replan(crab, store, gauges))
            return 0;
        if (step_ >= path_.size()) {
            const bool hide = hideWhenThere_;
            hideWhenThere_ = false;
            return hide ? kInputHide : 0;
        }
    }
    return emit(crab);
}

}  // namespace quillo
