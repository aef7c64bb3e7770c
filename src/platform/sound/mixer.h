#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

namespace plat {

// Sums every sound in flight into one stream of interleaved 16-bit stereo
// frames. The output side (a thread of its own) takes frames with render();
// the game's side adds, feeds and removes sounds. A sound's end is known in
// frames of the stream, so it can be told finished once the output has
// really played that far, and not merely handed it on.
class Mixer {
public:
    static constexpr int kChannels = 2;

    // A sound whose frames (already in the stream's format) come now or later.
    // Returns its id (never 0).
    int add();
    // More frames for the sound, played right after those it already has; a
    // sound that is removed or sealed takes none.
    void append(int id, const int16_t* frames, size_t frameCount);
    // The same, taking interleaved samples it may keep as they are.
    void append(int id, std::vector<int16_t> samples);
    // No frames will follow: the sound ends after the last one it was given.
    void seal(int id);
    void remove(int id);
    void removeAll();

    // The next `frameCount` frames of the stream: the sum of every sound,
    // clipped to 16 bits; silence where nothing plays. A sound that has not
    // been sealed and runs out of frames waits (silence) for more.
    void render(int16_t* out, size_t frameCount);
    // Frames rendered since the mixer was made.
    int64_t rendered() const;
    // No sound at all in flight: nothing to play, and whatever was played is
    // known to be over.
    bool empty() const;
    // Every sound in flight is sealed and wholly rendered: only its last
    // frames are still to be played (true when there is none).
    bool allRendered() const;
    // How many of the next `most` frames can be rendered without running past
    // the end of what a sound still being fed has been given so far; `most`
    // when no such sound is in flight. A sealed sound that still has frames
    // to play is let go as far as they reach: a phrase late to arrive then
    // pauses itself (render() goes on from where it stopped) and nothing
    // beside it is held up, and no more silence goes into the phrase than
    // the sound beside it covers.
    size_t ready(size_t most) const;

    // The output has played every frame before `frame`: sounds sealed and
    // wholly rendered before it are over. True when one became over.
    bool markPlayed(int64_t frame);
    // Frames known to be played so far.
    int64_t played() const;
    // Takes the ids of the sounds that are over, in the order they ended.
    std::vector<int> takeFinished();

private:
    struct Sound {
        // What is still to be rendered, in the pieces it came in: a phrase
        // grows piece by piece without one block of it copied again and
        // again (each copy of a large block is fresh pages to fault in), and
        // what has been rendered is let go.
        std::deque<std::vector<int16_t>> pieces;
        size_t position = 0;  // in samples, into the first piece
        size_t left = 0;      // samples still to be rendered
        bool sealed = false;
        int64_t endFrame = -1;  // once sealed and wholly rendered
    };

    void noteEnds();

    mutable std::mutex mutex_;
    std::map<int, Sound> sounds_;
    std::vector<int> finished_;
    std::vector<int32_t> sum_;  // kept, so that rendering allocates nothing once warm
    int nextId_ = 1;
    int64_t rendered_ = 0;
    int64_t played_ = 0;
};

}  // namespace plat
