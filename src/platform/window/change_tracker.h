#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <QRect>
#include <QRegion>

#include "platform/window/control_collection.h"

namespace plat {

// Remembers how each control was last drawn, so that after an event only the
// part of the table that changed is painted again. The game sets properties
// as plain members, so changes are found by comparing each control with what
// was remembered of it; a few hundred controls compare in microseconds.
class ChangeTracker {
public:
    // Where a control draws, in widget pixels.
    using Bounds = std::function<QRect(const Control&)>;

    // The area that looks different since the last call: the old and the new
    // bounds of every control drawn differently, and the bounds of every
    // control that changed places in the stacking order. The first call, and
    // the first after forget(), reports every control that is drawn.
    QRegion changes(const ControlCollection& controls, const Bounds& bounds);

    // Forgets what was drawn, as when the scale of the whole table changed.
    void forget();

private:
    template <typename T>
    using Copy = T;
    template <typename T>
    using Ref = const T&;
    // Every property that shows, in the order drawnProperties() lists them.
    template <template <typename> class Hold>
    using Properties =
        std::tuple<bool, float, float, float, float, Colour, Colour, int, int, int, Colour, int,
                   int, Colour, int, float, float, float, float, Hold<std::string>, std::int64_t,
                   Hold<std::vector<std::string>>, int, Hold<std::string>, Hold<std::string>, float,
                   bool, int, bool>;
    static Properties<Ref> drawnProperties(const Control& c);

    struct Entry {
        bool known = false;
        bool drawn = false;
        Properties<Copy> properties;
        QRect bounds;
    };

    QRegion restacked(const std::vector<Control*>& order);

    std::vector<Entry> entries_;  // by the control's place in the walk
    std::unordered_map<const Control*, size_t> index_;
    std::vector<Control*> stacking_;
};

}  // namespace plat
