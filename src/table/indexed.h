#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>

// An array indexed as the table counts: seats and hands from 1. An index
// outside First..Last throws, so that a slip is a fault caught at the event
// instead of a quiet write into the next array.
template <typename T, int First, int Last>
class Indexed {
public:
    static_assert(First <= Last);
    static constexpr int first = First;
    static constexpr int last = Last;

    template <typename I>
    requires std::integral<I> || std::is_enum_v<I> T& operator[](I i) {
        return items_[slot(static_cast<long long>(i))];
    }
    template <typename I>
    requires std::integral<I> || std::is_enum_v<I>
    const T& operator[](I i) const { return items_[slot(static_cast<long long>(i))]; }

    void fill(const T& value) { items_.fill(value); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    static constexpr size_t size() { return Last - First + 1; }
    bool operator==(const Indexed&) const = default;

    // Public so that the array is an aggregate: {a, b, c, d} fills First..Last.
    std::array<T, Last - First + 1> items_{};

private:
    static size_t slot(long long i) {
        if (i < First || i > Last) {
            throw std::out_of_range("index " + std::to_string(i) + " outside " +
                                    std::to_string(First) + ".." + std::to_string(Last));
        }
        return static_cast<size_t>(i - First);
    }
};

// The four seats (or the one player's four hands).
template <typename T>
using BySeat = Indexed<T, 1, 4>;

// The four seats and the dealer, who is hand 5.
template <typename T>
using ByHand = Indexed<T, 1, 5>;

constexpr int kDealer = 5;
