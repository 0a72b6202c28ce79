#include "game/game_trace.h"

#include <cinttypes>

#include "audio/audio_setup.h"
#include "engine/lifecycle.h"
#include "game/crab.h"
#include "game/gauges.h"
#include "game/scene.h"

namespace quillo {

namespace {

// Makes a JSON string literal: quotes and backslashes get a backslash before them, and bytes below
// 0x20 are dropped rather than escaped, so a"b followed by a tab gives "a\"b". Bytes of 0x80 and
// above pass through because of the unsigned cast.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20)
            out += c;
    }
    return out + "\"";
}

// Every traced sound lasts this long by the game clock.
constexpr uint32_t kTracedSoundMs = 300;

class TraceSound final : public SoundBuffer {
  public:
    TraceSound(GameTrace& trace, std::string name) : trace_(trace), name_(std::move(name)) {}
    // A second play within the 300 ms writes nothing and keeps the first start time. After the 300
    // ms the sound counts as silent, so play starts it over and traces it again.
    bool play(int) override {
        if (playing())
            return true;  // goes on
        playing_ = true;
        started_ = DOB_TimeGet();
        trace_.audio("sound", name_, true);
        return true;
    }
    // A stop is traced only while the sound still counts as sounding, so a stop after the 300 ms
    // writes no line.
    bool stop() override {
        if (playing())
            trace_.audio("sound", name_, false);
        playing_ = false;
        return true;
    }
    // A sound counts as sounding only if it was played and less than kTracedSoundMs of game clock
    // have passed since.
    bool playing() const override { return playing_ && DOB_TimeGet() - started_ < kTracedSoundMs; }
    bool setVolume(int) override { return true; }
    bool setPositionBytes(uint32_t) override { return true; }
    uint32_t sizeBytes() const override { return 2; }
    int bitsPerSample() const override { return 16; }

  private:
    GameTrace& trace_;
    std::string name_;
    bool playing_ = false;
    uint32_t started_ = 0;
};

class TraceSoundDevice final : public SoundDevice {
  public:
    explicit TraceSoundDevice(GameTrace& trace) : trace_(trace) {}
    bool start() override { return true; }
    // The samples are discarded. The sound's trace name is AudioLoadingName() as read at this
    // moment.
    std::unique_ptr<SoundBuffer> createSound(std::vector<int16_t>, uint32_t) override {
        return std::make_unique<TraceSound>(trace_, AudioLoadingName());
    }
    void release() override {}

  private:
    GameTrace& trace_;
};

class TraceTune final : public MusicSegment {
  public:
    explicit TraceTune(std::string tuneName) : name(std::move(tuneName)) {}
    bool setRepeats(uint32_t) override { return true; }
    std::string name;
};

class TraceMusicDevice final : public MusicDevice {
  public:
    explicit TraceMusicDevice(GameTrace& trace) : trace_(trace) {}
    bool start(SoundDevice&) override { return true; }
    // The segment bytes are ignored, and the tune is named the same way as sounds.
    std::unique_ptr<MusicSegment> loadSegment(const uint8_t*, size_t) override {
        return std::make_unique<TraceTune>(AudioLoadingName());
    }
    bool setMasterVolume(int) override { return true; }
    // play and stop must be given segments this device loaded, since only those are TraceTunes.
    bool play(MusicSegment& s, uint32_t) override {
        trace_.audio("tune", static_cast<TraceTune&>(s).name, true);
        return true;
    }
    bool stop(MusicSegment& s, uint32_t) override {
        trace_.audio("tune", static_cast<TraceTune&>(s).name, false);
        return true;
    }

  private:
    GameTrace& trace_;
};

}  // namespace

// Every line except end's goes through here: the body is wrapped as {"t":<clock>,body}, so a body
// must be JSON members without the braces.
void GameTrace::line(const std::string& body) {
    if (!out_)
        return;
    std::fprintf(out_, "{\"t\":%" PRIu32 ",%s}\n", DOB_TimeGet(), body.c_str());
}

void GameTrace::screen(const char* name, bool entered) {
    line("\"ev\":\"screen\",\"name\":" + quoted(name) + ",\"on\":" + (entered ? "1" : "0"));
}

void GameTrace::levelLoaded(int level) {
    line("\"ev\":\"level\",\"n\":" + std::to_string(level));
}

// A frame is skipped unless the crab, the gauges and the scene all exist. Energy and danger are
// written with four decimals into a 256-byte buffer.
void GameTrace::frame(GameSession& game) {
    if (!game.crab || !game.gauges || !game.scene)
        return;
    const CCrab& crab = *game.crab;
    const CGauges& g = *game.gauges;
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "\"ev\":\"frame\",\"x\":%d,\"y\":%d,\"state\":%d,\"energy\":%.4f,"
                  "\"danger\":%.4f,\"points\":%d,\"left\":%" PRIu32 ",\"scroll\":%d",
                  crab.x(), crab.y(), crab.state(), g.Energy(), g.Danger(), g.Points(),
                  g.TimeLeft(), game.scene->scroll);
    line(buf);
}

void GameTrace::result(int result, int total) {
    line("\"ev\":\"result\",\"value\":" + std::to_string(result) +
         ",\"total\":" + std::to_string(total));
}

void GameTrace::audio(const char* kind, const std::string& name, bool on) {
    line(std::string("\"ev\":\"") + kind + "\",\"name\":" + quoted(name) +
         ",\"on\":" + (on ? "1" : "0"));
}

// The end line goes around line(), so it carries no "t", and it checks the output itself.
void GameTrace::end(const char* how) {
    if (out_)
        std::fprintf(out_, "{\"ev\":\"end\",\"how\":%s}\n", quoted(how).c_str());
}

// Both devices keep a reference to this trace, and the caller owns them.
AudioDevices GameTrace::devices() {
    AudioDevices d;
    d.sound = std::make_unique<TraceSoundDevice>(*this);
    d.music = std::make_unique<TraceMusicDevice>(*this);
    return d;
}

}  // namespace quillo
