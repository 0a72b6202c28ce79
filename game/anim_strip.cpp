/*
 * Plays one picture's side-by-side frames. Load and Copy obtain a new picture and hand it to
 * setUp, which derives the frame size and the range. Share copies another strip whole, picture
 * handle included, and only resets the range.
 */
#include "game/anim_strip.h"

#include "gfx/image_load.h"
#include "gfx/transform.h"

namespace quillo {

void AnimStrip::setUp(DOB_IMAGE image, int frames, int first, int end) {
    image_ = image;
    frames_ = frames;
    const bool valid = DOB_ImageIsValid(image) != 0 && frames > 0;
    // A picture 260 pixels wide with 13 frames gives frames 20 wide; an invalid picture or a frame
    // count of 0 leaves both sizes 0.
    frameWidth_ = valid ? DOB_ImageGetWidth(image) / frames : 0;
    frameHeight_ = valid ? DOB_ImageGetHeight(image) : 0;
    first_ = first == kStripWhole ? 0 : first;
    end_ = end == kStripWhole ? frames : end;
    step_ = end_ < first_ ? -1 : 1;
    current_ = first_;
}

void AnimStrip::Load(const std::string& name, int frames, int first, int end) {
    setUp(DOB_ImageLoad(name.c_str()), frames, first, end);
}

void AnimStrip::Copy(const AnimStrip& source, int transform, int first, int end) {
    // Making a copy of no picture would end the game; it gives no picture.
    DOB_IMAGE made =
        DOB_ImageIsValid(source.image_) != 0 ? DOB_ImageCreate(source.image_, transform) : -1;
    setUp(made, source.frames_, first, end);
}

void AnimStrip::Share(const AnimStrip& source, int first, int end) {
    *this = source;
    first_ = first;
    end_ = end;
    step_ = end_ < first_ ? -1 : 1;
    current_ = first_;
}

bool AnimStrip::DrawNext(DOB_IMAGE target, int x, int y) {
    DOB_ImageDrawPart(target, x, y, image_, current_ * frameWidth_, 0, frameWidth_, frameHeight_);
    current_ += step_;
    // With first 5, end -1 and step -1 this draws frames 5 down to 0, then wraps.
    if (current_ != end_)
        return false;
    current_ = first_;
    return true;
}

void AnimStrip::Delete() {
    if (DOB_ImageIsValid(image_) != 0)
        DOB_ImageDelete(image_);
    image_ = -1;
}

}  // namespace quillo
