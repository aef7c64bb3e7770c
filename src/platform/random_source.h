#pragma once

#include <cstdint>
#include <random>

namespace plat {

// Uniform fractions in [0, 1), seedable so that a game can be replayed.
class RandomSource {
public:
    explicit RandomSource(uint32_t seed = 0) : engine_(seed) {}
    void Randomize(uint32_t seed) { engine_.seed(seed); }
    double Rnd() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

private:
    std::mt19937 engine_;
};

}  // namespace plat
