#pragma once
// An animation strip: one picture holding N equal frames side by side, played
// one frame per draw from `first` towards `end`, where the cycle wraps.
//
// A strip is a plain value: copies share the picture but keep their own frame
// cursor, so several users can play one picture independently. Exactly one
// of them deletes the picture.

#include <string>

#include "gfx/image.h"

namespace quillo {

// Given as first or end, -100 means "from frame 0" / "to the frame count".
constexpr int kStripWhole = -100;

class AnimStrip {
  public:
    // Loads the picture and sets the strip up; a picture that fails to load
    // leaves an invalid image that draws nothing.
    void Load(const std::string& name, int frames, int first, int end);
    // A new picture from the source's: transform 0 a plain copy, 1 mirrored
    // left to right (frame k then stands at N - 1 - k). A source without a
    // valid picture gives a strip that draws nothing.
    void Copy(const AnimStrip& source, int transform, int first, int end);
    // Shares the source's picture with a cursor of its own.
    void Share(const AnimStrip& source, int first, int end);
    // Draws the current frame at (x, y) on the target and moves on; true when
    // this completed a cycle (the cursor went back to first).
    bool DrawNext(DOB_IMAGE target, int x, int y);
    // Deletes the picture (of this strip and every copy sharing it).
    void Delete();

    DOB_IMAGE image() const { return image_; }
    int frameWidth() const { return frameWidth_; }
    int frameHeight() const { return frameHeight_; }
    int frames() const { return frames_; }
    int first() const { return first_; }
    int end() const { return end_; }
    int step() const { return step_; }
    int current() const { return current_; }
    void setCurrent(int frame) { current_ = frame; }

  private:
    void setUp(DOB_IMAGE image, int frames, int first, int end);

    DOB_IMAGE image_ = -1;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    int frames_ = 0;
    int first_ = 0;
    int end_ = 0;
    int step_ = 1;
    int current_ = 0;
};

}  // namespace quillo
